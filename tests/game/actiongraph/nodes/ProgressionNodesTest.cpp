// The experience and adrenaline nodes on a local player with her record, profile and
// adrenaline meter, against a progression that logs what it is asked.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/player/Player.h"
#include "game/player/PlayerList.h"
#include "game/player/aim/AdrenalineMeter.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/PlayerInfoList.h"
#include "game/player/progression/ProgressionRewards.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace progression_nodes {

using zyn::AGValue;

constexpr uint32_t kPlayerId = 600;

// Each call that changes something appends one line of text to calls, so a test compares order and
// arguments in a single vector. The reads leave no line, and a test that expects no call sees only
// that nothing was added.
class LoggedProgression final : public zyn::ProgressionRewards {
 public:
  // The source and the campaign mark are added only when given: 35 with a source and the campaign
  // flag logs "xp 35 GiveXP node campaign", while 120 with a null source logs just "xp 120".
  void AwardExperience(zyn::Player&, int32_t amount, const char* source, bool campaign) override {
    total += static_cast<uint32_t>(amount);
    calls.push_back("xp " + std::to_string(amount) + (source != nullptr ? std::string(" ") + source : "") +
                    (campaign ? " campaign" : ""));
  }
  uint32_t GetExperience(const zyn::Player&) override { return total; }
  // A fixed need, different from the amounts in the records, so an award of 120 can only have come
  // from this call.
  int32_t GetExperienceToNextLevel(const zyn::Player&) override { return 120; }
  // One progress count serves every award id, and GetAwardProgress ignores the id it is given, so
  // a test should follow one award at a time. The result is true only for a positive amount.
  bool AddAwardProgress(zyn::Player&, uint32_t award, int32_t amount) override {
    calls.push_back("award " + std::to_string(award) + " +" + std::to_string(amount));
    progress += static_cast<uint32_t>(amount);
    return amount > 0;
  }
  void RefreshAward(zyn::Player&, uint32_t award) override { calls.push_back("refresh " + std::to_string(award)); }
  uint32_t GetAwardProgress(const zyn::Player&, uint32_t) override { return progress; }
  void SetAutomaticExperience(bool on) override { calls.push_back(on ? "auto on" : "auto off"); }
  bool IsAutomaticExperience() override { return true; }

  uint32_t total = 0;
  uint32_t progress = 0;
  std::vector<std::string> calls;
};

class ProgressionNodesTest : public ::testing::Test, public NodeHarness {
 protected:
  // The instance is flagged as a player and has its record attached before CreatePlayer takes it.
  // Local info slot 0 is then acquired, and 0 is the result expected of a successful call.
  ProgressionNodesTest() {
    zyn::InitEventSystem();
    zyn::Instance& hero = world.Add(kPlayerId);
    hero.flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(hero);
    player = zyn::GetPlayerList().CreatePlayer(hero);
    zyn::PlayerInfo* info = nullptr;
    EXPECT_EQ(zyn::GetPlayerInfoList().AcquireLocal(0, &info), 0u);
    // Threshold and maximum differ so that a result shows which of them a mode used: a meter at 25
    // is 0.5 of the threshold, but would be 0.3125 of the maximum.
    meterData.fullThreshold = 50.0f;
    meterData.maximum = 80.0f;
    player->adrenaline.data = &meterData;
  }
  // The lists are emptied in the destructor's body, while world, record_ and meterData still
  // exist, because the player's meter holds a pointer to meterData. Lists and profile manager are
  // game-wide and would otherwise carry over into the next test.
  ~ProgressionNodesTest() override {
    zyn::GetPlayerList().Clear();
    zyn::GetPlayerInfoList().ReleaseAll();
    zyn::PlayerProfileManager::Destroy();
  }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  zyn::Player* player = nullptr;
  zyn::AdrenalineMeterData meterData;
  LoggedProgression progression;
  // Declared after progression, so it is built later and destroyed earlier, and the service never
  // outlives the object it refers to.
  zyn::ScopedService<zyn::ProgressionRewards> useProgression_{zyn::ProgressionRewardsSlot(), progression};
};

TEST_F(ProgressionNodesTest, ExperienceIsGivenToANamedPlayerOnly) {
  Build(548, Record().U32(0, kPlayerId).U32(4, 35).U8(8, 1), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Rebuild(548, Record().U32(4, 35), 3, 1);  // id 0 names no one, not the graph's owner
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty());
  // This record holds no amount: the node asks the progression for what the next level needs and
  // awards that, 120.
  Rebuild(551, Record().U32(0, kPlayerId), 2, 0);
  Write(1, AGValue::Signal());
  Drain();
  // The same signal again with a remote player. The call list is compared only at the end, so this
  // one shows by adding no second "xp 120".
  player->controlKind = zyn::Player::kControlRemote;
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(progression.calls, (std::vector<std::string>{"xp 35 GiveXP node campaign", "xp 120"}))
      << "a level-up gives what the next level needs, never to a remote player";
}

// Input 2 adds one, input 3 adds the number written to it and input 1 only reads. Each change is
// followed by a refresh and fires output 1 and then 0, while the read fires 0 alone, which gives
// 1, 0, 1, 0, 0. The progress on output 0 runs 1, then 1 + 4 = 5, then 5 again.
TEST_F(ProgressionNodesTest, AwardsAdvanceByOneOrByACountAndReportTheirProgress) {
  Build(547, Record().U32(0, kPlayerId).U16(4, 40), 4, 2);
  Write(2, AGValue::Signal());
  Drain();
  Write(3, AGValue::Unsigned(4));
  Drain();
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(progression.calls, (std::vector<std::string>{"award 40 +1", "refresh 40", "award 40 +4", "refresh 40"}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0, 1, 0, 0}));
  std::vector<uint32_t> progress;
  for (const AGValue& v : On(0)) progress.push_back(v.words[0]);
  EXPECT_EQ(progress, (std::vector<uint32_t>{1, 5, 5}));

  Rebuild(547, Record().U32(0, kPlayerId).U16(4, 512), 4, 2);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "no award past 511";
}

TEST_F(ProgressionNodesTest, TheAdrenalineModesReadAndChangeTheMeter) {
  struct Case {
    const char* name;
    int32_t mode;
    uint32_t value;  // the record's +8 word
    float before;
    int32_t state;
    float after;          // the meter afterwards
    std::vector<uint32_t> outputs;
    float sentFloat;      // output 1 as a float, when it is one
  };
  const float kAdd = 45.0f;
  // The record's +8 word is a float for mode 2, so the table stores its bit pattern in the
  // unsigned field.
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  // Adding 45 to 60 would make 105, which is held to the maximum of 80. Output 1 then carries 1
  // for an add that took effect, and 0 in state 3, where the meter stays at 60. The yes-or-no
  // modes from 10 on fire output 1 for yes or 2 for no, and then 0.
  const Case cases[] = {
      {"add past the maximum", 2, bits(kAdd), 60, 0, 80, {1, 0}, 1.0f},
      {"add while cooling", 2, bits(kAdd), 60, 3, 60, {1, 0}, 0.0f},
      {"amount", 3, 0, 25, 0, 25, {1, 0}, 25.0f},
      {"fraction of the reference", 4, 0, 25, 0, 25, {1, 0}, 0.5f},
      {"reference", 5, 0, 0, 0, 0, {1, 0}, 50.0f},
      {"maximum", 6, 0, 0, 0, 0, {1, 0}, 80.0f},
      {"is active", 10, 0, 0, 2, 0, {1, 0}, 0},
      {"is cooling (no)", 11, 0, 0, 2, 0, {2, 0}, 0},
      {"is held", 12, 0, 0, 4, 0, {1, 0}, 0},
      {"is full", 13, 0, 0, 1, 0, {1, 0}, 0},
      {"an unknown mode", 14, 0, 5, 0, 5, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->adrenaline.value = c.before;
    player->adrenaline.state = c.state;
    Rebuild(549, Record().I32(0, c.mode).U32(4, kPlayerId).U32(8, c.value), c.mode == 14 ? 0 : 2, c.mode >= 10 ? 3 : 2);
    if (c.mode != 14) Write(0, AGValue::Signal());
    Drain();
    EXPECT_EQ(Outputs(), c.outputs);
    EXPECT_FLOAT_EQ(player->adrenaline.value, c.after);
    // From mode 10 on output 1 is an answer rather than a number, so its float is compared only
    // for the lower modes.
    if (c.mode < 10 && !c.outputs.empty()) {
      EXPECT_FLOAT_EQ(On(1)[0].AsFloat(), c.sentFloat);
    }
  }
  // With a threshold of zero there is nothing to divide by, and mode 4 sends a fixed 100 whatever
  // the meter holds.
  meterData.fullThreshold = 0.0f;
  Rebuild(549, Record().I32(0, 4).U32(4, kPlayerId), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_FLOAT_EQ(On(1)[0].AsFloat(), 100.0f) << "no reference value";
}

// The float on input 2 replaces the record's 12 and loses its fraction, so 7.9 awards 7. The
// progression object outlives each Rebuild, which is why mode 1 on a new node still reads a total
// of 7.
TEST_F(ProgressionNodesTest, ExperienceHoldAndTheAutomaticSwitchByMode) {
  Build(549, Record().I32(0, 0).U32(4, kPlayerId).I32(8, 12), 3, 2);
  Write(2, AGValue::Float(7.9f));
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(1)[0].words[0], 7u) << "truncated";
  Rebuild(549, Record().I32(0, 1).U32(4, kPlayerId), 2, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(On(1)[0].words[0], 7u) << "the total";
  Rebuild(549, Record().I32(0, 7).U32(4, kPlayerId).U8(8, 1), 3, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_EQ(player->adrenaline.state, zyn::AdrenalineMeter::kHeld);
  // Both signals are written before one Drain: the switch goes on and then off in the log, yet
  // output 0 is seen only once.
  Rebuild(552, Record(), 2, 1);
  Write(0, AGValue::Signal());
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_EQ(progression.calls, (std::vector<std::string>{"xp 7", "auto on", "auto off"}));
}

// The bonus is added to what the profile already holds, so the test measures from the value read
// before the node runs: the record's integer 25 raises it by 25.0.
TEST_F(ProgressionNodesTest, TheMaximumHealthBonusGoesIntoTheProfile) {
  zyn::PlayerProfile* profile = player->GetProfile();
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(profile->GetLocalData(), nullptr);
  const float before = profile->GetLocalData()->healthBonus;
  Build(550, Record().U32(0, kPlayerId).I32(4, 25), 3, 1);
  Write(2, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  EXPECT_FLOAT_EQ(profile->GetLocalData()->healthBonus, before + 25.0f);
}

}  // namespace progression_nodes
}  // namespace nodetest
