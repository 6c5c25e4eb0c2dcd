// A player-info value takes the session's player of a slot and reads her slot, name (cut to
// 255 bytes), state, flag, figures and team; a value without a player answers -1 for the slot,
// 0, false and the empty text; the session manager's natives list the same player-infos.
#include "game/player/script/NetPlayerInfoNatives.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/gc/ScriptHeap.h"
#include "game/player/progression/NetPlayerInfoFields.h"
#include "game/player/script/NetPlayerInfoValue.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "platform/store/StoreClient.h"

namespace test {
namespace net_player_info_natives_test {

// Stands in for a session player with answers that cannot pass for the neutral ones. The user id
// is 7000 plus the slot, so slot 5 answers 7005, and the team is negative so that a native
// dropping the sign would be noticed.
class MatchPlayer final : public zyn::NetPlayerInfoFields {
 public:
  MatchPlayer(uint8_t slot, std::u16string name) : slot_(slot), name_(std::move(name)) {}
  uint32_t StationId() const override { return 1; }
  uint8_t Slot() const override { return slot_; }
  uint8_t TypeByte() const override { return 0; }
  uint64_t UserId() const override { return 7000u + slot_; }
  const char16_t* Name() const override { return name_.c_str(); }
  const char16_t* SecondName() const override { return nullptr; }
  // The range test comes first because shifting a 32-bit value by 32 or more is undefined in C++.
  bool HasFlag(uint32_t bit) const override { return bit < 32 && (flags & (1u << bit)) != 0; }
  void SetFlag(uint32_t bit, bool on) override { flags = on ? flags | (1u << bit) : flags & ~(1u << bit); }
  bool SpawnedOnFriend() const override { return false; }
  bool IsFinisherVictim() const override { return false; }
  zyn::InstanceHandle GetFinisherTarget() const override { return {0, 0}; }
  zyn::InstanceHandle GetRevivePartner() const override { return {0, 0}; }
  bool GetInteraction(zyn::InstanceHandle*, int32_t*) const override { return false; }
  bool IsOwnedByLocalStation() const override { return local; }
  int32_t SessionState() const override { return state; }
  uint32_t RankingValue() const override { return 900; }
  // Counter 0 is 3 and any other is 65535, the largest 16-bit value, which would read as -1 if it
  // were widened with its sign.
  uint16_t Counter(uint32_t which) const override { return static_cast<uint16_t>(which == 0 ? 3 : 65535); }
  int8_t Team() const override { return -2; }

  uint32_t flags = 0;
  bool local = false;
  int32_t state = 0;

 private:
  uint8_t slot_;
  std::u16string name_;
};

class TwoPlayers final : public zyn::LeastPlayerNetwork {
 public:
  uint32_t PlayerInfoCount() override { return static_cast<uint32_t>(players.size()); }
  zyn::NetPlayerInfoFields* PlayerInfoAt(uint32_t index) override {
    // An index past the end gives null, so a search by slot ends without a player when nobody has
    // the slot.
    return index < players.size() ? players[index] : nullptr;
  }
  std::vector<zyn::NetPlayerInfoFields*> players;
};

class NetPlayerInfoNativesTest : public ::testing::Test {
 protected:
  // The players' slots 3 and 5 stand at indices 0 and 1, so a lookup that took a slot for an index
  // would find nobody. The values are zeroed script memory, the state of a value that holds no
  // player.
  NetPlayerInfoNativesTest() {
    network.players = {&first, &second};
    for (uint8_t*& value : values) {
      value = static_cast<uint8_t*>(zyn::ScriptAlloc(sizeof(zyn::NetPlayerInfoValue)));
      std::memset(value, 0, sizeof(zyn::NetPlayerInfoValue));
    }
  }
  // Each value lets go of its player before its memory is freed. The network is still installed
  // here, since members are destroyed only after this body has run.
  ~NetPlayerInfoNativesTest() override {
    for (uint8_t* value : values) {
      zyn::HoldNetPlayerInfo(value, nullptr);
      zyn::ScriptFree(value);
    }
  }
  // Finds the native by position and runs it on the value. The result starts at 0 and a bool
  // native is read through its low byte, so callers mask with 0xFF.
  uint32_t Call(uint8_t* self, uint16_t position, std::vector<uint32_t> arguments = {}) {
    uint32_t result = 0;
    for (const zyn::BuiltNative& native : zyn::NetPlayerInfoNatives())
      if (native.position == position)
        native.thunk(self, static_cast<uint32_t>(arguments.size()), arguments.data(), &result);
    return result;
  }
  // The native answers the script address of a heap string that the caller owns. The text is
  // copied out before the free, which ends the life of the characters.
  std::string Text(uint8_t* self, uint16_t position) {
    const uint32_t word = Call(self, position);
    std::string text = reinterpret_cast<const char*>(zyn::ScriptAddress(word));
    zyn::ScriptFree(zyn::ScriptAddress(word));
    return text;
  }
  uint32_t Word(uint8_t* value) { return zyn::Ptr32<uint8_t>(value).Word(); }

  MatchPlayer first{3, u"Ysolde"};
  MatchPlayer second{5, std::u16string(300, u'\u00e9')};  // 600 bytes of UTF-8
  TwoPlayers network;
  // Declared after the network, so it is destroyed first and the service slot no longer refers to
  // the network when that goes.
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork{zyn::PlayerNetworkSlot(), network};
  uint8_t* values[2] = {};
};

TEST_F(NetPlayerInfoNativesTest, ASlotTakesThatPlayerAndHerFieldsAreRead) {
  Call(values[0], 0, {5});
  EXPECT_EQ(zyn::ReadNetPlayerInfo(values[0]).info, &second);
  EXPECT_EQ(zyn::ReadNetPlayerInfo(values[0]).userId, 7005u);
  EXPECT_EQ(Call(values[0], 2) & 0xFF, 1u);
  EXPECT_EQ(Call(values[0], 8), 5u);
  // Each U+00E9 takes two bytes in UTF-8, so byte 255 falls in the middle of the 128th character.
  // Whole characters end at 127 times 2, which is 254.
  const std::string name = Text(values[0], 9);
  EXPECT_EQ(name.size(), 254u) << "cut to whole characters within 255 bytes";
  EXPECT_EQ(Call(values[0], 10), 900u);
  EXPECT_EQ(Call(values[0], 11), 3u);
  EXPECT_EQ(Call(values[0], 12), 65535u) << "an unsigned 16-bit counter";
  EXPECT_EQ(static_cast<int32_t>(Call(values[0], 13)), -2) << "a signed team number";

  Call(values[1], 0, {3});
  EXPECT_EQ(Text(values[1], 9), "Ysolde");
  // Position 1 compares the players of two values: slots 5 and 3 differ here, and after the second
  // value takes slot 5 as well they are the same.
  EXPECT_EQ(Call(values[0], 1, {Word(values[1])}) & 0xFF, 0u) << "two slots";
  Call(values[1], 0, {5});
  EXPECT_EQ(Call(values[0], 1, {Word(values[1])}) & 0xFF, 1u);
  // The value held the player of slot 5 until now. Asking for a slot nobody has must empty it, not
  // leave the former player in place.
  Call(values[1], 0, {9});
  EXPECT_EQ(zyn::ReadNetPlayerInfo(values[1]).info, nullptr) << "no player has slot 9";
}

TEST_F(NetPlayerInfoNativesTest, StateFlagAndOwnershipFollowThePlayer) {
  Call(values[0], 0, {3});
  // Both neighbours of the accepted range are tried: states 12 and 13 answer 1 at position 4,
  // while 11 and 14 answer 0.
  for (const auto& [state, leaving] : {std::pair{11, 0u}, std::pair{12, 1u}, std::pair{13, 1u}, std::pair{14, 0u}}) {
    first.state = state;
    EXPECT_EQ(Call(values[0], 4) & 0xFF, leaving) << state;
  }
  EXPECT_EQ(Call(values[0], 3) & 0xFF, 0u);
  first.local = true;
  EXPECT_EQ(Call(values[0], 3) & 0xFF, 1u);
  // Position 6 writes the flag that position 5 reads. It is bit number 1, hence the mask 1 << 1 =
  // 2.
  Call(values[0], 6, {1});
  EXPECT_EQ(first.flags, 2u) << "flag 1";
  EXPECT_EQ(Call(values[0], 5) & 0xFF, 1u);
  Call(values[0], 6, {0});
  EXPECT_EQ(Call(values[0], 5) & 0xFF, 0u);
  // Position 7 opens the store's overlay for the held player: the user is 7000 + 3 for slot 3.
  Call(values[0], 7);
  EXPECT_STREQ(platform::StoreClient::GetLastOverlayDialog(), "steamid");
  EXPECT_EQ(platform::StoreClient::GetLastOverlayUser(), 7003u);
}

TEST_F(NetPlayerInfoNativesTest, AValueWithoutAPlayerGivesTheEmptyAnswers) {
  EXPECT_EQ(static_cast<int32_t>(Call(values[0], 8)), -1);
  EXPECT_EQ(Call(values[0], 13), 0u);
  for (uint16_t position : {2, 3, 4, 5}) EXPECT_EQ(Call(values[0], position) & 0xFF, 0u) << position;
  for (uint16_t position : {10, 11, 12}) EXPECT_EQ(Call(values[0], position), 0u) << position;
  EXPECT_EQ(Text(values[0], 9), "");
  // Two values without a player do not count as the same player, although both are empty.
  EXPECT_EQ(Call(values[0], 1, {Word(values[1])}) & 0xFF, 0u);
  Call(values[0], 6, {1});  // nothing to set
  // A null second value has to be tolerated; the answer itself is not looked at.
  Call(values[0], 1, {0});
}

}  // namespace net_player_info_natives_test
}  // namespace test
