// Her adrenaline meter takes its data from the block her record's word names in her object
// data: a meter so bound fills, activates with its event and drains as the block says; a block
// or an event name that leaves her object data gives her no meter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/records/PlayerRecord.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/player/aim/AimWorldFake.h"
#include "tests/support/InstanceFixtures.h"

namespace test_player {
namespace player_adrenaline_data_test {

using zyn::StoredAdrenalineMeter;

// After her record: the meter's block, then its two event names.
constexpr uint32_t kBlockAt = zyn::kPlayerRecordSize;
constexpr uint32_t kActivationAt = kBlockAt + sizeof(StoredAdrenalineMeter);
constexpr const char kActivation[] = "rush_on";
constexpr uint32_t kCooldownAt = kActivationAt + sizeof kActivation;
constexpr const char kCooldown[] = "rush_off";
constexpr uint32_t kRecordWithMeter = kCooldownAt + sizeof kCooldown;

class PlayerAdrenalineDataTest : public testing::Test {
 protected:
  PlayerAdrenalineDataTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    std::memcpy(record.At<char>(kActivationAt), kActivation, sizeof kActivation);
    std::memcpy(record.At<char>(kCooldownAt), kCooldown, sizeof kCooldown);
    StoredAdrenalineMeter& block = *record.At<StoredAdrenalineMeter>(kBlockAt);
    block.fullThreshold = 40.0f;
    block.drainRate = 0.0f;
    block.activeDrainRate = 300.0f;  // 10 a frame unit
    block.maximum = 60.0f;
    block.cooldownSeconds = 1.0f;
    block.activationEvent = record.At<char>(kActivationAt);
    block.cooldownEvent = record.At<char>(kCooldownAt);
  }
  ~PlayerAdrenalineDataTest() override { zyn::GetPlayerList().Clear(); }

  uint32_t WordAt(uint32_t offset) { return zyn::Ptr32<const uint8_t>(record.At<uint8_t>(offset)).Word(); }
  zyn::Player* MakePlayer(uint32_t meterWord) {
    record.Set<uint32_t>(zyn::PlayerRecordField::kAdrenalineMeter, meterWord);
    return MakeListedPlayer(world.Add(++uniqueId), record);
  }
  uint32_t uniqueId = 2;

  AimWorldFake aim;
  zyn::ScopedService<zyn::AimWorld> useAim{zyn::AimWorldSlot(), aim};
  ::test::InstanceWorld world;
  PlayerRecordBytes record{kRecordWithMeter};
};

TEST_F(PlayerAdrenalineDataTest, HerMeterRunsByTheBlockHerRecordNames) {
  zyn::Player* player = MakePlayer(WordAt(kBlockAt));
  ASSERT_NE(player, nullptr);
  zyn::AdrenalineMeter& meter = player->adrenaline;
  ASSERT_NE(meter.data, nullptr);
  EXPECT_STREQ(meter.data->activationEvent, kActivation);
  meter.Add(100.0f);
  EXPECT_EQ(meter.value, 60.0f) << "held at the block's maximum";
  meter.Update();
  EXPECT_EQ(meter.state, zyn::AdrenalineMeter::kActive);
  EXPECT_EQ(aim.EventNames(), std::vector<std::string>{kActivation});
  for (int frame = 0; frame < 6; ++frame) meter.Update();
  EXPECT_EQ(meter.state, zyn::AdrenalineMeter::kCooling) << "drained at the block's active rate";
  EXPECT_EQ(aim.EventNames(), (std::vector<std::string>{kActivation, kCooldown}));
}

// A record that names no block, a block outside her data or running past its end, and event
// names outside it or without their end inside it: no meter, and adding fills nothing.
TEST_F(PlayerAdrenalineDataTest, ABlockOrAnEventNameLeavingHerObjectDataGivesNoMeter) {
  struct Case {
    const char* what;
    uint32_t blockAt;         // 0: the record names no block
    uint32_t activationWord;  // the block's activation event word
  };
  const uint32_t kFar = 16;  // an address no object data holds
  const Case cases[] = {
      {"no block", 0, 0},
      {"a block outside", kFar, 0},
      {"a block past the end", kRecordWithMeter - static_cast<uint32_t>(sizeof(StoredAdrenalineMeter)) + 4, 0},
      {"an event name outside", kBlockAt, kFar},
      {"an event name without its end", kBlockAt, WordAt(kRecordWithMeter - 1)},
  };
  record.At<char>(kRecordWithMeter - 1)[0] = 'x';  // the last name loses its end
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoredAdrenalineMeter& block = *record.At<StoredAdrenalineMeter>(kBlockAt);
    block.activationEvent = zyn::Ptr32<const char>::FromWord(c.activationWord);
    block.cooldownEvent = nullptr;
    zyn::Player* player = MakePlayer(c.blockAt == 0 ? 0 : c.blockAt == kFar ? kFar : WordAt(c.blockAt));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->adrenaline.data, nullptr);
    player->adrenaline.Add(50.0f);
    EXPECT_EQ(player->adrenaline.value, 0.0f);
    zyn::GetPlayerList().Clear();
  }
}

}  // namespace player_adrenaline_data_test
}  // namespace test_player
