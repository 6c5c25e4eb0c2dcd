// Text-chat messages of any content as a station receives them: the text (UTF-16 units of any
// value, unpaired surrogates among them, of any length), the sender's handle (one of the
// session's players or none) and the team flag, with the players' names of any units too.
// Every line handed to the chat display is a terminated UTF-8 text within the line's room,
// its sender's name within 64 characters' room, and a team line only reaches the display
// when its sender plays on the local player's team.
//
// Input: byte 0 gives the local player's team; then for each of three players a team byte
// and a name (a length byte, then that many 16-bit units); then messages: a byte whose low two
// bits pick the sender (3: an unknown handle) and whose bit 2 is the team flag, a 16-bit unit
// count and that many units.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/net/chat/NetTextCom.h"
#include "game/net/chat/TextChatReceiver.h"
#include "game/net/manager/NetGameObjects.h"
#include "net/kit/text/String.h"

namespace {

constexpr uint32_t kPlayerInfoClass = 38;
constexpr uint32_t kPlayers = 3;
constexpr uint32_t kLocalObject = 7;
constexpr uint32_t kUnknownObject = 9;
constexpr size_t kNameRoom = 64 * 3 + 1;

void Check(bool holds) {
  if (!holds) std::abort();
}

/// The session's players: three of the input's names and teams, and the local player.
class Players final : public zyn::NetGameObjects {
 public:
  bool IsReplicatedCharacter(const zyn::Instance&) override { return false; }
  zyn::NetObject* CreateCharacterObject(zyn::Instance&) override { return nullptr; }
  zyn::NetObject* CreateInstanceObject(zyn::Instance&, bool) override { return nullptr; }
  bool AnyPlayerWithFlag(uint32_t) override { return false; }
  bool FindPlayerOfStation(uint32_t, zyn::HostCandidateFacts&) override { return false; }
  void* GetLocalPlayerInfo() override { return nullptr; }
  void TunePlayerDataSets(uint32_t, uint32_t) override {}
  bool FindPlayerInfo(Corvane::DOHandle playerInfo, zyn::PlayerInfoFacts& facts) override {
    for (uint32_t i = 0; i < kPlayers; ++i)
      if (playerInfo == Handle(i)) return Fill(facts, playerInfo, names[i].data(), teams[i]);
    if (playerInfo == Corvane::DOHandle::Make(kPlayerInfoClass, kLocalObject)) return Fill(facts, playerInfo, u"", localTeam);
    return false;
  }
  void LeavePlayer(Corvane::DOHandle) override {}
  bool FindLocalPlayerInfo(zyn::PlayerInfoFacts& facts) override {
    return FindPlayerInfo(Corvane::DOHandle::Make(kPlayerInfoClass, kLocalObject), facts);
  }

  static Corvane::DOHandle Handle(uint32_t player) { return Corvane::DOHandle::Make(kPlayerInfoClass, player + 1); }
  std::vector<char16_t> names[kPlayers] = {{u'\0'}, {u'\0'}, {u'\0'}};
  int32_t teams[kPlayers] = {};
  int32_t localTeam = 0;

 private:
  static bool Fill(zyn::PlayerInfoFacts& facts, Corvane::DOHandle handle, const char16_t* name, int32_t team) {
    facts.playerInfo = handle;
    facts.name = name;
    facts.team = team;
    return true;
  }
};

/// Checks each line as the display receives it.
class Display final : public zyn::TextChatReceiver {
 public:
  void AddChatLine(const char* text, const char* sender, bool teamOnly) override {
    Check(text != nullptr && sender != nullptr);
    Check(std::memchr(text, 0, zyn::NetTextCom::kLineBytes + 1) != nullptr);
    Check(std::memchr(sender, 0, kNameRoom) != nullptr);
    lastTeamOnly = teamOnly;
    ++lines;
  }
  uint32_t lines = 0;
  bool lastTeamOnly = false;
};

/// `count` 16-bit units from the input at `at` (as many as there are), terminated.
std::vector<char16_t> Units(const uint8_t* data, size_t size, size_t& at, size_t count) {
  std::vector<char16_t> units;
  for (; count > 0 && at + 1 < size; --count, at += 2) units.push_back(static_cast<char16_t>(data[at] | data[at + 1] << 8));
  // A zero unit inside ends the text where the wire's reader would.
  units.push_back(u'\0');
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Players players;
  Display display;
  zyn::ScopedService<zyn::NetGameObjects> usePlayers(zyn::NetGameObjectsSlot(), players);
  zyn::ScopedService<zyn::TextChatReceiver> useDisplay(zyn::TextChatReceiverSlot(), display);
  players.localTeam = data[0];
  size_t at = 1;
  for (uint32_t i = 0; i < kPlayers && at < size; ++i) {
    players.teams[i] = data[at++];
    const size_t length = at < size ? data[at++] : 0;
    players.names[i] = Units(data, size, at, length);
  }
  zyn::NetTextCom chat;
  while (at + 2 < size) {
    const uint8_t head = data[at];
    const size_t count = data[at + 1] | data[at + 2] << 8;
    at += 3;
    const std::vector<char16_t> text = Units(data, size, at, count);
    const uint32_t pick = head & 3u;
    const Corvane::DOHandle sender =
        pick < kPlayers ? Players::Handle(pick) : Corvane::DOHandle::Make(kPlayerInfoClass, kUnknownObject);
    const bool teamOnly = (head & 4u) != 0;
    const uint32_t before = display.lines;
    chat.RMC_SendMessage(Corvane::String(text.data()), sender, teamOnly);
    const bool shown = display.lines == before + 1;
    if (teamOnly) Check(shown == (pick < kPlayers && players.teams[pick] == players.localTeam));
    else Check(shown);
  }
  return 0;
}
