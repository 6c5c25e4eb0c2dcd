/*
 * Runs the conductor's assault slots, investigation gate and danger zones against a clock that the
 * tests move by hand, and checks how a base value takes its difficulty bonus. The slot tests hand
 * over settings through Use() or through a design data section, then count how many
 * TryAddAssaulter calls succeed. The zone tests replace the planner's obstacle service with a
 * recorder, so that placements can be read back and releases counted. The conductor is one shared
 * object, so what a test sets on it has to be undone before the next test starts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/math/Euler.h"
#include "engine/resource/DTPDataSection.h"
#include "game/npc/BattleConductor.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/game/npc/conductor/ConductorFixture.h"

namespace test {
namespace {

using AssaultSlotsTest = ConductorTest;

// Sets the current profile's difficulty for one scope. saved_ is read in the initialiser list,
// before the body writes the new value, so the destructor puts back what was there before and one
// case does not leak into the next.
class DifficultyScope {
 public:
  explicit DifficultyScope(int32_t difficulty)
      : saved_(zyn::PlayerProfileManager::GetCurrentProfile().GetDifficulty()) {
    zyn::PlayerProfileManager::GetCurrentProfile().SetDifficulty(difficulty);
  }
  ~DifficultyScope() { zyn::PlayerProfileManager::GetCurrentProfile().SetDifficulty(saved_); }

 private:
  int32_t saved_;
};

TEST(DifficultyAdjustedTest, TheBaseTakesTheBonusOfDifficultyZeroOrTwoAndStaysInRange) {
  const struct {
    int32_t difficulty;
    DifficultyAdjustedValue value;
    // With {5, 2, -3}, difficulty 0 adds the second number (5 + 2 = 7), difficulty 2 adds the
    // third (5 - 3 = 2), and 1, 3 and -1 leave the base at 5. A sum past either end of int32_t
    // stays at that end instead of wrapping.
    int32_t expected;
  } cases[] = {
      {0, {5, 2, -3}, 7},
      {1, {5, 2, -3}, 5},
      {2, {5, 2, -3}, 2},
      {3, {5, 2, -3}, 5},
      {-1, {5, 2, -3}, 5},
      {0, {INT32_MAX, 1, 0}, INT32_MAX},
      {2, {INT32_MIN, 0, -1}, INT32_MIN},
  };
  for (const auto& c : cases) {
    DifficultyScope difficulty(c.difficulty);
    EXPECT_EQ(DifficultyAdjusted(c.value), c.expected) << "difficulty " << c.difficulty << ", base " << c.value.base;
  }
}

TEST_F(AssaultSlotsTest, TheLimitGrowsByTheDifficultyBonus) {
  packer::ConductorSettingsSource source;
  source.baseAssaultLimit = 2;
  source.assaultBonusEasy = 1;
  source.assaultBonusHard = -1;
  Use(source);
  const struct {
    int32_t difficulty;
    // The base of 2 becomes 2 + 1 = 3, 2 and 2 - 1 = 1. Five tries per case exceed the highest
    // limit, so each case also meets refusals.
    uint32_t admitted;
  } cases[] = {{0, 3}, {1, 2}, {2, 1}};
  for (const auto& c : cases) {
    DifficultyScope difficulty(c.difficulty);
    // The reset frees the slots of the previous pass but also goes back to the level's settings,
    // so Use() has to follow it.
    conductor.Reset();
    Use(source);
    uint32_t admitted = 0;
    for (uint32_t i = 0; i < 5; ++i) admitted += conductor.TryAddAssaulter(&Add(20 + i)) ? 1 : 0;
    EXPECT_EQ(admitted, c.admitted) << "difficulty " << c.difficulty;
  }
}

TEST_F(AssaultSlotsTest, NeverMoreThanEightAndNoneWithoutAnInstance) {
  packer::ConductorSettingsSource source;
  // A limit of 200 is far above the table's size, so what stops the count is kMaxAssaulters and
  // not the settings.
  source.baseAssaultLimit = 200;
  Use(source);
  EXPECT_FALSE(conductor.TryAddAssaulter(nullptr));
  for (uint32_t i = 0; i < 9; ++i) conductor.TryAddAssaulter(&Add(20 + i));
  EXPECT_EQ(conductor.AssaulterCount(), BattleConductor::kMaxAssaulters);
}

TEST_F(AssaultSlotsTest, ALeavingAssaulterHoldsTheSlotForTheReadmissionDelay) {
  packer::ConductorSettingsSource source;
  source.baseAssaultLimit = 1;
  source.readmissionDelay = 3.0f;
  Use(source);
  zyn::Instance& first = Add(20);
  zyn::Instance& second = Add(21);
  ASSERT_TRUE(conductor.TryAddAssaulter(&first));
  EXPECT_FALSE(conductor.TryAddAssaulter(&second));
  conductor.RemoveAssaulter(&second);  // not listed: nothing changes
  EXPECT_EQ(conductor.nextAssaultTime, 0u);
  conductor.RemoveAssaulter(&first);
  EXPECT_EQ(conductor.AssaulterCount(), 0u);
  // Removing the listed assaulter at 10000 ms starts the 3 s delay. At 12999 the slot is still
  // refused, and at 13000 exactly it is given.
  shell.now += 2999;
  EXPECT_FALSE(conductor.TryAddAssaulter(&second)) << "a slot is free, the delay runs";
  shell.now += 1;
  EXPECT_TRUE(conductor.TryAddAssaulter(&second));
}

TEST_F(AssaultSlotsTest, TheLevelsSettingsComeFromDesignDataAndAResetKeepsTheirLimit) {
  zyn::DTPDataSection designData;
  zyn::test::ScopedSectionHandler designHandler{7, &designData};
  packer::ConductorSettingsSource source;
  source.baseAssaultLimit = 3;
  const std::vector<uint8_t> bytes = packer::WriteConductorSettings(source);
  constexpr uint32_t kSettingsId = 0xBC0001;
  bool existed = false;
  designData.AllocateTyped(kSettingsId, 42, 0, static_cast<uint32_t>(bytes.size()), &existed);
  // The bytes go in between allocation and construction: GetData needs the allocated entry, and
  // Construct should find the settings already in place.
  std::memcpy(designData.GetData(static_cast<zyn::ResolveHandle>(kSettingsId)), bytes.data(), bytes.size());
  designData.Construct(static_cast<zyn::ResolveHandle>(kSettingsId), zyn::ResolveSectionRecord{});
  conductor.SetLevelSettingsId(kSettingsId);
  for (int round = 0; round < 2; ++round) {
    conductor.Reset();  // the second time the settings stay the same
    ASSERT_NE(conductor.Settings(), nullptr);
    EXPECT_EQ(conductor.controlFlags & BattleConductor::kExplicitSettings, 0u);
    uint32_t admitted = 0;
    // Ids 20 to 23 serve the first round and 30 to 33 the second, with four tries against a limit
    // of 3.
    for (uint32_t i = 0; i < 4; ++i) admitted += conductor.TryAddAssaulter(&Add(20 + 10 * round + i)) ? 1 : 0;
    EXPECT_EQ(admitted, 3u) << "round " << round;
  }
  // The level's settings id survives a reset, as the second round shows. It is cleared here, while
  // designData still exists, so that the shared conductor does not keep settings from a local
  // section.
  conductor.SetLevelSettingsId(0);
  conductor.Reset();
}

TEST_F(AssaultSlotsTest, TheInvestigationGateHoldsForATenthToAThirdOfASecondAndTheHoldTimeGatesHelp) {
  for (int i = 0; i < 20; ++i) {
    conductor.ArmInvestigationGate();
    EXPECT_FALSE(conductor.InvestigationGateOpen());
    shell.now += 99;
    EXPECT_FALSE(conductor.InvestigationGateOpen()) << "at least 100 ms";
    // The checks fall 99 ms and 99 + 251 = 350 ms after arming, and the loop repeats them for
    // twenty separate armings.
    shell.now += 251;
    EXPECT_TRUE(conductor.InvestigationGateOpen()) << "at most 350 ms";
  }
  zyn::Instance& helper = Add(20);
  // An alarm that ends exactly now still counts as running; the clock must be past it. Later the
  // handle goes stale, and the answer is false although the hold is over.
  conductor.alarmUntil = shell.now;
  EXPECT_FALSE(conductor.IsLiveAfterHold(helper.handle)) << "the alarm is not over";
  shell.now += 1;
  EXPECT_TRUE(conductor.IsLiveAfterHold(helper.handle));
  Forget(helper);
  EXPECT_FALSE(conductor.IsLiveAfterHold(helper.handle));
}

class DangerZonesTest : public ConductorTest {
 protected:
  RecordingObstacles obstacles;
  zyn::ScopedService<zyn::PlannerObstacles> useObstacles{zyn::PlannerObstaclesSlot(), obstacles};
  zyn::NavObstacleSetup setup;
  zyn::Euler angles = {0.1f, 0.2f, 0.3f, zyn::kEulerOrderDefault};

  // The base class resets too, but only after this class's members are destroyed, when the
  // recorder is gone.
  ~DangerZonesTest() override { conductor.Reset(); }  // releases through the recorder while it is in force
};

TEST_F(DangerZonesTest, AZoneIsATurnedBoxRaisedByAThirdOfItsRadius) {
  ASSERT_TRUE(conductor.AddDangerZone({5, 6, 10, 0}, angles, 2.0f, 4.0f, &setup));
  ASSERT_EQ(obstacles.placed.size(), 1u);
  const RecordingObstacles::Placement& box = obstacles.placed[0];
  // The centre is raised by 0.33 of the radius: 10 + 0.33 * 2 = 10.66. The turn about z gains an
  // eighth of a full circle, and the half extents equal the radius.
  EXPECT_FLOAT_EQ(box.centre.z, 10.66f);
  EXPECT_FLOAT_EQ(box.angles.z, 0.3f + 0.7853982f);
  EXPECT_EQ(box.angles.x, 0.1f);
  EXPECT_EQ(box.halfExtents.x, 2.0f);
  EXPECT_EQ(box.halfExtents.z, 2.0f);
  EXPECT_EQ(box.classMask, 0xFFFFu);
  shell.now += 3999;
  conductor.RemoveExpiredDangerZones();
  EXPECT_EQ(conductor.DangerZoneCount(), 1u);
  // The 4 s lifetime ends at exactly 4000 ms, and removing the zone gives its glue back once.
  shell.now += 1;
  conductor.RemoveExpiredDangerZones();
  EXPECT_EQ(conductor.DangerZoneCount(), 0u);
  EXPECT_EQ(obstacles.released, 1u);
}

TEST_F(DangerZonesTest, BadZonesAFullTableAndNoPlannerAreRefused) {
  EXPECT_FALSE(conductor.AddDangerZone({}, angles, 0.0f, 4.0f, &setup));
  EXPECT_FALSE(conductor.AddDangerZone({}, angles, 2.0f, 0.0f, &setup));
  EXPECT_FALSE(conductor.AddDangerZone({}, angles, 2.0f, 4.0f, nullptr));
  obstacles.makes = false;
  EXPECT_FALSE(conductor.AddDangerZone({}, angles, 2.0f, 4.0f, &setup)) << "no obstacle can be made here";
  // A zone whose glue could not be made must not use up a slot.
  EXPECT_EQ(conductor.DangerZoneCount(), 0u);
  obstacles.makes = true;
  for (uint32_t i = 0; i < BattleConductor::kMaxDangerZones; ++i)
    EXPECT_TRUE(conductor.AddDangerZone({}, angles, 2.0f, 4.0f, &setup));
  // A full table refuses a valid zone and does not drop an older one for it.
  EXPECT_FALSE(conductor.AddDangerZone({}, angles, 2.0f, 4.0f, &setup));
  conductor.Reset();
  EXPECT_EQ(obstacles.released, BattleConductor::kMaxDangerZones) << "a reset releases every zone";
}

}  // namespace
}  // namespace test
