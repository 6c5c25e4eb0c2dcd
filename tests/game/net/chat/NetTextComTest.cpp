// The text-chat object's game side: a received line is handed to the chat display with its
// sender's name unless it is a team-only line of another team (or of a sender or a local
// player the game does not know), whole or empty when its UTF-8 form needs 256 bytes, and a
// typed line of at most 254 characters goes to every station with the local player's info as
// its sender, through a recorded outbox and through a hosted session's loop-back to this
// station's own chat display.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/net/chat/NetTextCom.h"
#include "game/net/chat/TextChatReceiver.h"
#include "game/net/manager/NetGameObjects.h"
#include "game/net/manager/NetManager.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/session/NetSessionWorld.h"

namespace net_text_com_test {

using Corvane::DOHandle;

constexpr uint32_t kNetTextComId = 18;
constexpr uint32_t kPlayerInfoClass = 38;
constexpr DOHandle kFriend = DOHandle::Make(kPlayerInfoClass, 5);
constexpr DOHandle kRival = DOHandle::Make(kPlayerInfoClass, 6);
constexpr DOHandle kLocal = DOHandle::Make(kPlayerInfoClass, 7);
constexpr DOHandle kStranger = DOHandle::Make(kPlayerInfoClass, 9);
constexpr int32_t kWardens = 4, kRaiders = 5;

/// The session's players as the test names them: two of the local player's team, one of the
/// other; the local player herself when `localKnown`.
class ChatPlayers final : public zyn::NetGameObjects {
 public:
  bool IsReplicatedCharacter(const zyn::Instance&) override { return false; }
  zyn::NetObject* CreateCharacterObject(zyn::Instance&) override { return nullptr; }
  zyn::NetObject* CreateInstanceObject(zyn::Instance&, bool) override { return nullptr; }
  bool AnyPlayerWithFlag(uint32_t) override { return false; }
  bool FindPlayerOfStation(uint32_t, zyn::HostCandidateFacts&) override { return false; }
  void* GetLocalPlayerInfo() override { return nullptr; }
  void TunePlayerDataSets(uint32_t, uint32_t) override {}
  bool FindPlayerInfo(DOHandle playerInfo, zyn::PlayerInfoFacts& facts) override {
    for (const zyn::PlayerInfoFacts& player : {Facts(kFriend, u"Den", kWardens), Facts(kRival, u"Ash", kRaiders),
                                               Facts(kLocal, u"Me", kWardens)})
      if (player.playerInfo == playerInfo && (playerInfo != kLocal || localKnown)) {
        facts = player;
        return true;
      }
    return false;
  }
  void LeavePlayer(DOHandle) override {}
  bool FindLocalPlayerInfo(zyn::PlayerInfoFacts& facts) override { return FindPlayerInfo(kLocal, facts); }

  static zyn::PlayerInfoFacts Facts(DOHandle handle, const char16_t* name, int32_t team) {
    zyn::PlayerInfoFacts facts;
    facts.playerInfo = handle;
    facts.name = name;
    facts.team = team;
    return facts;
  }
  bool localKnown = true;
};

/// The chat display's lines, as "sender: text" with "(team)" for a team-only line.
class ChatLines final : public zyn::TextChatReceiver {
 public:
  void AddChatLine(const char* text, const char* sender, bool teamOnly) override {
    lines.push_back(std::string(sender) + ": " + text + (teamOnly ? " (team)" : ""));
  }
  std::vector<std::string> lines;
};

/// A message's argument bytes: the ASCII text with its count, the sender's handle, the flag.
std::vector<uint8_t> MessageArguments(const std::string& text, DOHandle sender, bool teamOnly) {
  const uint32_t count = static_cast<uint32_t>(text.size()) + 1;
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
  const uint32_t handle = sender.GetValue();
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(handle >> shift));
  bytes.push_back(teamOnly ? 1 : 0);
  return bytes;
}

class NetTextComTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetTextComTest() { InitFileAt(Corvane::GetNetTextCom_DDLDeclarations(), kNetTextComId); }

  zyn::NetTextCom* MakeChat() {
    zyn::NetTextCom* chat = Corvane::_DO_NetTextCom::CreateWellKnown(Corvane::_DO_NetTextCom::GetWellKnownHandle());
    EXPECT_NE(chat, nullptr);
    return chat;
  }

  ChatPlayers players;
  ChatLines chatLines;
  zyn::ScopedService<zyn::NetGameObjects> usePlayers{zyn::NetGameObjectsSlot(), players};
  zyn::ScopedService<zyn::TextChatReceiver> useLines{zyn::TextChatReceiverSlot(), chatLines};
};

TEST_F(NetTextComTest, ReceivedLinesReachTheDisplayUnlessTeamOnlyFromAnotherTeam) {
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  struct Case {
    const char* what;
    DOHandle sender;
    bool teamOnly;
    bool localKnown;
    const char* shown;  // null: dropped
  } cases[] = {
      {"a friend to everybody", kFriend, false, true, "Den: hi"},
      {"a rival to everybody", kRival, false, true, "Ash: hi"},
      {"a friend to the team", kFriend, true, true, "Den: hi (team)"},
      {"her own team line, looped back", kLocal, true, true, "Me: hi (team)"},
      {"a rival to his team", kRival, true, true, nullptr},
      {"an unknown sender to everybody", kStranger, false, true, ": hi"},
      {"an unknown sender to his team", kStranger, true, true, nullptr},
      {"a friend's team line while the local player is unknown", kFriend, true, false, nullptr},
  };
  uint32_t dropped = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chatLines.lines.clear();
    players.localKnown = c.localKnown;
    EXPECT_EQ(Dispatch(*chat, u"RMC_SendMessage", MessageArguments("hi", c.sender, c.teamOnly)),
              Corvane::kOutcomeCallSuccess);
    if (c.shown == nullptr) {
      ++dropped;
      EXPECT_TRUE(chatLines.lines.empty());
    } else {
      EXPECT_EQ(chatLines.lines, std::vector<std::string>{c.shown});
    }
  }
  EXPECT_EQ(chat->GetMessageCount(), std::size(cases));
  EXPECT_EQ(chat->GetDroppedCount(), dropped);
  EXPECT_EQ(chat->GetShownCount(), std::size(cases) - dropped);
}

TEST_F(NetTextComTest, AReceivedLineIsHandedOnWholeOrEmptyWhenItsUtf8FormNeeds256Bytes) {
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  const std::string twoByte = "\xC3\xA9";  // one character, two bytes
  std::string wide127;
  for (int i = 0; i < 127; ++i) wide127 += twoByte;
  struct Case {
    std::string text;
    bool whole;
  };
  const Case cases[] = {
      {std::string(254, 'x'), true},
      {std::string(255, 'x'), false},  // 255 bytes and the terminator
      {std::string(256, 'x'), false},
      {std::string(1000, 'x'), false},
      {wide127, true},                 // 254 bytes and the terminator
      {wide127 + twoByte, false},      // 128 characters, 256 bytes
  };
  for (const Case& c : cases) {
    chatLines.lines.clear();
    EXPECT_EQ(Dispatch(*chat, u"RMC_SendMessage", MessageArguments(c.text, kFriend, false)),
              Corvane::kOutcomeCallSuccess);
    ASSERT_EQ(chatLines.lines.size(), 1u) << c.text.size();
    EXPECT_EQ(chatLines.lines[0], "Den: " + (c.whole ? c.text : std::string())) << c.text.size();
  }
}

TEST_F(NetTextComTest, ALineOf254CharactersIsSentWholeAndALongerOneNotAtAll) {
  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  struct Case {
    std::string text;
    bool whole;
  };
  const Case cases[] = {{std::string(254, 'y'), true},
                        {std::string(255, 'y'), false},
                        {std::string(600, 'y'), false},
                        {std::string(254, 'y').replace(0, 1, "\xC3\xA9"), true}};  // 254 characters, 255 bytes
  for (const Case& c : cases) {
    world.outbox.sent.clear();
    EXPECT_EQ(zyn::NetTextCom::SendLine(c.text.c_str(), false), c.whole) << c.text.size();
    if (!c.whole) {
      EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty()) << c.text.size();
      continue;
    }
    const std::vector<uint8_t> expected = MessageArguments(c.text, kLocal, false);
    EXPECT_EQ(SentArguments(expected.size()), expected) << c.text.size();
  }
}

TEST_F(NetTextComTest, ALineIsSentToEveryStationWithTheLocalPlayerAsSenderOnlyWhenTheSessionHoldsTheObject) {
  EXPECT_EQ(zyn::NetTextCom::FindInSession(), nullptr);
  EXPECT_FALSE(zyn::NetTextCom::SendLine("gg", true)) << "no chat object in the session";
  EXPECT_TRUE(world.outbox.Sent("MESSAGE").empty());

  zyn::NetTextCom* chat = MakeChat();
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(zyn::NetTextCom::FindInSession(), chat);
  ASSERT_TRUE(zyn::NetTextCom::SendLine("gg", true));
  const std::vector<uint8_t> expected = MessageArguments("gg", kLocal, true);
  EXPECT_EQ(SentArguments(expected.size()), expected);
  EXPECT_FALSE(world.outbox.Sent("MESSAGE").empty());

  // Without a local player's info the line still goes, from no sender.
  players.localKnown = false;
  ASSERT_TRUE(zyn::NetTextCom::SendLine("gg", false));
  const std::vector<uint8_t> anonymous = MessageArguments("gg", DOHandle(), false);
  EXPECT_EQ(SentArguments(anonymous.size()), anonymous);
}

// A hosted session publishes the chat object; a line sent to every station comes back to
// this one's display through the local delivery.
TEST(NetTextComSessionTest, ALineSentInAHostedSessionLoopsBackToThisStationsDisplay) {
  session_test::BasicNetSessionWorld<zyn::NetManager> world;
  ChatPlayers players;
  ChatLines chatLines;
  zyn::ScopedService<zyn::NetGameObjects> usePlayers{zyn::NetGameObjectsSlot(), players};
  zyn::ScopedService<zyn::TextChatReceiver> useLines{zyn::TextChatReceiverSlot(), chatLines};
  ASSERT_TRUE(world.Host());
  zyn::NetTextCom* chat = zyn::NetTextCom::FindInSession();
  ASSERT_NE(chat, nullptr);
  ASSERT_TRUE(zyn::NetTextCom::SendLine("gg", true));  // takes the kit lock itself
  for (int tick = 0; tick < 10 && chatLines.lines.empty(); ++tick) {
    world.Advance(34);
    world.manager.PumpIfDue();
  }
  EXPECT_EQ(chatLines.lines, std::vector<std::string>{"Me: gg (team)"});
  EXPECT_EQ(chat->GetMessageCount(), 1u);
}

}  // namespace net_text_com_test
