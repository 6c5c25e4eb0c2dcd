// The combat target: the same target again adds a velocity, a new one restarts the ring and
// keeps the old as the previous target, an invalid one clears both.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "game/player/aim/CombatTarget.h"
#include "tests/game/player/aim/AimWorldFake.h"

namespace test_player {
namespace combat_target_test {

// Feeds sense entries to CombatTarget::Set and checks which target is current, which is previous
// and what the velocity ring holds. The fake world supplies positions, velocities and the switch
// time. Results depend on the order of the Set calls, since each is judged against the target left
// by the one before.
class CombatTargetTest : public testing::Test {
 protected:
  CombatTargetTest() {
    world.Live(hero, 1);
    world.Live(brute, 2);
    world.Live(archer, 3);
    bruteEntry.instance = &brute;
    archerEntry.instance = &archer;
    brute.position = {1.0f, 2.0f, 3.0f, 1.0f};
    world.velocities[&brute] = {3.0f, 0.0f, 0.0f, 0.0f};
    world.tuning.targetSwitchTime = 4.0f;
  }
  AimWorldFake world;
  zyn::ScopedService<zyn::AimWorld> use{zyn::AimWorldSlot(), world};
  zyn::Instance hero;
  zyn::Instance brute;
  zyn::Instance archer;
  FakeSenseEntry bruteEntry;
  FakeSenseEntry archerEntry;
  zyn::CombatTarget target{&hero};
};

TEST_F(CombatTargetTest, TheSameTargetAgainAddsAnEntryInsteadOfResetting) {
  target.Set(&bruteEntry);
  EXPECT_EQ(target.velocities.count, 1u) << "a new target starts with a zero entry";
  EXPECT_EQ(target.previous, nullptr);
  EXPECT_EQ(target.switchTimer, 0.0f) << "no earlier target, no switch";
  target.Set(&bruteEntry);
  target.Set(&bruteEntry);
  EXPECT_EQ(target.velocities.count, 3u);
  // The ring holds the zero entry and two samples of 3, so the mean is (0 + 3 + 3) / 3 = 2.
  EXPECT_FLOAT_EQ(target.velocities.mean.x, 2.0f);
  EXPECT_EQ(target.GetTargetPosition(nullptr).z, 3.0f);
}

TEST_F(CombatTargetTest, ANewTargetKeepsThePreviousAndAnInvalidOneClears) {
  target.Set(&bruteEntry);
  target.Set(&bruteEntry);
  target.Set(&archerEntry);
  EXPECT_EQ(target.velocities.count, 1u);
  EXPECT_EQ(zyn::WeakRef::Resolve(target.previous), &bruteEntry);
  EXPECT_EQ(zyn::WeakRef::Resolve(target.current), &archerEntry);
  EXPECT_EQ(target.switchTimer, 4.0f);
  // An entry passed in wins over the current target: this is the brute's position while the archer
  // is current. With null, the current target is used.
  EXPECT_EQ(target.GetTargetPosition(&bruteEntry).y, 2.0f);

  archerEntry.flagged = false;  // fails the candidate test
  // The archer is already current, yet he is cleared and not sampled again, so validity is decided
  // before the same-target case.
  target.Set(&archerEntry);
  EXPECT_EQ(target.current, nullptr);
  EXPECT_EQ(target.previous, nullptr);
  EXPECT_EQ(target.velocities.count, 0u);
  EXPECT_EQ(target.GetTargetPosition(nullptr).y, 0.0f) << "none resolves";
}

TEST_F(CombatTargetTest, ATargetWhoseEntryIsGoneIsReplacedWithoutAPrevious) {
  {
    // Lives only in this block, so the target's weak reference no longer resolves when the brute
    // is set.
    FakeSenseEntry passing;
    passing.instance = &archer;
    target.Set(&passing);
  }
  target.Set(&bruteEntry);
  EXPECT_EQ(target.previous, nullptr);
  EXPECT_EQ(zyn::WeakRef::Resolve(target.current), &bruteEntry);
}

}  // namespace combat_target_test
}  // namespace test_player
