// Fall damage: the curve, the single-player rule's height and offset, and the once-per-visit
// timing of entry 249 with its delay.

#include <gtest/gtest.h>

#include "game/player/activities/movement/FallDamage.h"
#include "game/player/statecontrol/StateControlRunCounters.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakePhysicsWorld.h"

namespace fall_damage_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::FakePhysicsWorld;
using test_activities::Role;

TEST(FallDamage, EntryIsBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 249, Role::kEnter), &zyn::FallDamage_Enter);
  EXPECT_EQ(BoundHandler(0, 249, Role::kUpdate), &zyn::FallDamage_Update);
  EXPECT_EQ(BoundHandler(0, 249, Role::kExit), &zyn::FallDamage_Exit);
  EXPECT_EQ(BoundHandler(0, 249, Role::kContinue), nullptr);
}

TEST(FallDamage, CurveBySpeed) {
  struct Case {
    float speed, scale, damage;
  };
  const Case cases[] = {
      {5.0f, 1.0f, 0.0f},   {10.0f, 1.0f, 0.0f},  // at s0: none
      {15.0f, 1.0f, 25.0f}, {25.0f, 1.0f, 75.0f}, {30.0f, 1.0f, 100.0f}, {31.0f, 1.0f, 100.0f},
      {15.0f, 0.5f, 12.5f}, {31.0f, 0.5f, 100.0f},  // the whole health is never scaled
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(zyn::FallDamageCurve(c.speed, 10.0f, 20.0f, 30.0f, 100.0f, c.scale), c.damage) << c.speed;
  }
}

TEST(FallDamage, SinglePlayerRuleMeasuresFromTheReference) {
  ActivityRig rig;
  FakePhysicsWorld physics;
  rig.player->heightMarks[0] = 500.0f;
  rig.player->heightMarkOffset = 20.0f;
  rig.hero->position.z = 100.0f;
  rig.SetFloat(557, 2.0f);
  zyn::FallDamage_Apply(rig.sc);
  ASSERT_EQ(physics.falls.size(), 1u);
  EXPECT_FLOAT_EQ(physics.falls[0].height, 420.0f);
  EXPECT_FLOAT_EQ(physics.falls[0].offset, 20.0f);
  EXPECT_FLOAT_EQ(physics.falls[0].scale, 2.0f);
  // She survived: the sound groups are unmarked and the landing bit set.
  ASSERT_EQ(physics.marks.size(), 1u);
  EXPECT_FALSE(physics.marks[0]);
  EXPECT_NE(rig.player->flagWord & 2u, 0u);

  // A fall that kills her leaves both alone.
  rig.player->flagWord = 0;
  physics.dies = true;
  zyn::FallDamage_Apply(rig.sc);
  EXPECT_EQ(physics.marks.size(), 1u);
  EXPECT_EQ(rig.player->flagWord & 2u, 0u);
}

// The damage lands once per visit: on Enter without a delay, at the delay in the state, or on
// Exit when she leaves earlier.
TEST(FallDamage, OncePerVisit) {
  struct Case {
    const char* what;
    bool delay;
    float delayFrames;
    float leaveAt;  // time in state at the Exit
    int onEnter, byUpdate, total;
  };
  const Case cases[] = {
      {"no delay: on Enter", false, 0.0f, 20.0f, 1, 1, 1},
      {"a tiny delay counts as none", true, 0.0001f, 20.0f, 1, 1, 1},
      {"delay 10 reached in the state", true, 10.0f, 20.0f, 0, 1, 1},
      {"delay 10, left at 5: on Exit", true, 10.0f, 5.0f, 0, 0, 1},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    FakePhysicsWorld physics;
    if (c.delay) rig.SetFloat(386, c.delayFrames);
    rig.player->landing = 1;
    zyn::FallDamage_Enter(rig.sc);
    EXPECT_EQ(static_cast<int>(physics.falls.size()), c.onEnter) << c.what;
    for (float t = 1.0f; t <= c.leaveAt; t += 1.0f) {
      rig.sc->timeInState = t;
      zyn::FallDamage_Update(rig.sc);
      if (t == 9.0f) {
        EXPECT_EQ(static_cast<int>(physics.falls.size()), c.onEnter) << c.what;
      }
    }
    EXPECT_EQ(static_cast<int>(physics.falls.size()), c.byUpdate) << c.what;
    zyn::FallDamage_Exit(rig.sc);
    EXPECT_EQ(static_cast<int>(physics.falls.size()), c.total) << c.what;
    EXPECT_EQ(rig.player->landing, 0) << c.what;
    EXPECT_EQ(rig.sc->work.activity.physics.fallDamageApplied, 0) << c.what;
  }
}

// The run's summary keeps the highest peak a landing came down from, above where she landed.
TEST(FallDamage, ALandingKeepsTheHighestPeakForTheRunSummary) {
  ActivityRig rig;
  FakePhysicsWorld physics;
  zyn::GetStateControlRunCounters() = {};
  const struct {
    float peak, landedAt, highest;
  } landings[] = {{140.0f, 100.0f, 40.0f}, {110.0f, 100.0f, 40.0f}, {175.5f, 100.0f, 75.5f}};
  for (const auto& l : landings) {
    rig.player->heightMarks[0] = l.peak;
    rig.hero->position.z = l.landedAt;
    zyn::FallDamage_Enter(rig.sc);
    EXPECT_FLOAT_EQ(zyn::GetStateControlRunCounters().highestPeak, l.highest) << l.peak;
  }
  EXPECT_EQ(zyn::GetStateControlRunCounters().landings, 3u);
  zyn::GetStateControlRunCounters() = {};
}

}  // namespace fall_damage_test
