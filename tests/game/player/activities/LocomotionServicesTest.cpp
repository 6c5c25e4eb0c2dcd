// The services the locomotion activities read: the control-input records' frame counts and
// rates, the slope's downhill direction and support up vector, the stored forward, the
// lift-clear probes and the facing request's orientation.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/world/markup/Markup.h"
#include "game/player/activities/movement/PlayerSlope.h"
#include "game/player/motion/PlayerFacing.h"
#include "game/player/services/input/PlayerControlState.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace locomotion_services_test {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Vector3;

TEST(PlayerControlState, FramesSinceStateAndAnalogRate) {
  ActivityRig rig;
  zyn::PlayerControlRecord& r = rig.controls.records[112];
  r.flags = zyn::PlayerControlRecord::kDown;
  r.changeTime = 1000;
  r.previousChangeTime = 400;
  r.value = 0.8f;
  r.previousValue = 0.2f;
  r.valueTime = 1900;
  rig.controls.now = 2000;
  EXPECT_NEAR(zyn::FramesSinceState(*rig.hero, 112, true), 30.0f, 1e-4f);   // down since 1000
  EXPECT_NEAR(zyn::FramesSinceState(*rig.hero, 112, false), 48.0f, 1e-4f);  // up before it, at 400
  EXPECT_NEAR(zyn::AnalogRate(*rig.hero, 112), 0.6f / 100.0f, 1e-6f);
  r.valueTime = 2000;  // no time passed: the plain change
  EXPECT_NEAR(zyn::AnalogRate(*rig.hero, 112), 0.6f, 1e-6f);
  r.valueTime = 2100;  // a value time ahead of the clock counts as none passed
  EXPECT_NEAR(zyn::AnalogRate(*rig.hero, 112), 0.6f, 1e-6f);
  // A control without a record reads zero and up.
  EXPECT_EQ(zyn::ReadControl(*rig.hero, 300).value, 0.0f);
  EXPECT_FALSE(zyn::ReadControl(*rig.hero, 300).IsDown());
}

TEST(PlayerControlState, TheLeastInputHasNoRecords) {
  zyn::LeastPlayerControlState least;
  zyn::PlayerControlRecord r;
  r.value = 5.0f;
  zyn::Instance* none = nullptr;
  EXPECT_FALSE(least.Read(*none, 205, &r));
  EXPECT_EQ(r.value, 5.0f);
  EXPECT_EQ(least.InputDevice(*none), -1);
}

TEST(PlayerSlope, DownhillDirection) {
  struct Case {
    const char* what;
    Vector3 first, second;
    Vector3 expected;
  };
  const float s = std::sqrt(0.5f);
  const Case cases[] = {
      {"level ground: her heading", {0.0f, 0.0f, 1.0f, 0.0f}, {}, zyn::DirectionFromHeading(0.3f)},
      {"unknown ground: her heading", {}, {}, zyn::DirectionFromHeading(0.3f)},
      {"a normal leaning to +x: down toward +x", {s, 0.0f, s, 0.0f}, {}, {s, 0.0f, -s, 0.0f}},
      {"no horizontal part: the second normal", {0.0f, 0.0f, 0.5f, 0.0f}, {0.0f, s, s, 0.0f}, {0.0f, s, -s, 0.0f}},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.hero->rotation.z = 0.3f;
    rig.player->locomotion.groundNormals[0] = c.first;
    rig.player->locomotion.groundNormals[1] = c.second;
    EXPECT_TRUE(Near(zyn::PlayerSlope::DownhillDirection(rig.sc), c.expected)) << c.what;
  }
  ActivityRig rig;
  zyn::Markup markup;
  markup.flags = 0x8000;
  rig.player->candidateTarget.markup = &markup;
  rig.player->attachDirection = {0.0f, 1.0f, 0.0f, 0.0f};
  EXPECT_TRUE(Near(zyn::PlayerSlope::DownhillDirection(rig.sc), {0.0f, 1.0f, 0.0f, 0.0f}));
}

TEST(PlayerSlope, GroundNormalHoldsForThreeFramesAfterAContact) {
  ActivityRig rig;
  const Vector3 n = {0.6f, 0.0f, 0.8f, 0.0f};
  rig.player->locomotion.groundNormals[0] = n;
  rig.clock.playMs = 10000;
  rig.sc->gravityContactTime = 10000 - 66;  // two frames ago
  EXPECT_TRUE(Near(zyn::PlayerSlope::GroundNormal(rig.sc), n));
  rig.sc->gravityContactTime = 10000 - 100;  // three frames ago
  EXPECT_TRUE(Near(zyn::PlayerSlope::GroundNormal(rig.sc), {0.0f, 0.0f, 1.0f, 0.0f}));
  rig.sc->slideContactTime = 10000;
  EXPECT_TRUE(Near(zyn::PlayerSlope::GroundNormal(rig.sc), n));
  // A target surface of flag 0x800000: up made perpendicular to its normal.
  zyn::Markup markup;
  markup.flags = 0x800000;
  rig.player->candidateTarget.markup = &markup;
  rig.player->locomotion.attachNormal = {1.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(Near(zyn::PlayerSlope::GroundNormal(rig.sc), {0.0f, 0.0f, 1.0f, 0.0f}));
}

TEST(PlayerSlope, StoreFacingAndLiftClear) {
  ActivityRig rig({{7304, 50.0f}, {7308, 10.0f}, {7312, 1.0f}});
  rig.hero->rotation.z = 0.0f;
  zyn::StoreFacingDirection(rig.sc);
  EXPECT_TRUE(Near(rig.sc->work.activity.storedForward, {0.0f, -1.0f, 0.0f, 0.0f}));
  // No hit: nothing moves; a hit 4 above her base lifts her by 4 (4 x scale 1 > 1).
  zyn::LiftClear_TwoProbe(rig.hero);
  EXPECT_EQ(rig.hero->position.z, 0.0f);
  ASSERT_EQ(rig.world.rays.size(), 2u);
  EXPECT_TRUE(Near(rig.world.rays[0].first, {10.0f, 0.0f, 50.0f, 0.0f}));
  EXPECT_TRUE(Near(rig.world.rays[1].second, {-10.0f, 0.0f, -50.0f, 0.0f}));
  rig.world.rayHit = true;
  rig.world.hitZ = 4.0f;
  zyn::LiftClear_TwoProbe(rig.hero);
  EXPECT_NEAR(rig.hero->position.z, 4.0f, 1e-5f);
  // A correction whose scaled size is at most 1 leaves her.
  rig.world.hitZ = rig.hero->position.z + 0.5f;
  zyn::LiftClear_TwoProbe(rig.hero);
  EXPECT_NEAR(rig.hero->position.z, 4.0f, 1e-5f);
}

TEST(PlayerFacing, TargetOrientationByMode) {
  ActivityRig rig;
  zyn::PlayerFacing& f = rig.player->facing;
  auto forwardOf = [](const zyn::Matrix& m) { return Vector3{-m.m[1][0], -m.m[1][1], -m.m[1][2], 0.0f}; };
  f.FaceHeading(1.0f);
  const zyn::Matrix turned = f.GetTargetOrientation(*rig.hero);
  EXPECT_TRUE(Near(forwardOf(turned), zyn::DirectionFromHeading(1.0f)));
  // A rotation, not a mirror: its side axis is the x axis turned by the heading.
  EXPECT_TRUE(Near({turned.m[0][0], turned.m[0][1], turned.m[0][2], 0.0f}, {std::cos(1.0f), std::sin(1.0f), 0.0f, 0.0f}));
  f.FaceDirection({1.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(Near(forwardOf(f.GetTargetOrientation(*rig.hero)), {1.0f, 0.0f, 0.0f, 0.0f}));
  f.FacePoint({0.0f, 5.0f, 3.0f, 0.0f});
  EXPECT_TRUE(Near(forwardOf(f.GetTargetOrientation(*rig.hero)), {0.0f, 1.0f, 0.0f, 0.0f}));
  rig.hero->rotation.z = 0.5f;
  f.HoldCurrent(*rig.hero);
  rig.hero->rotation.z = 0.9f;
  EXPECT_TRUE(Near(forwardOf(f.GetTargetOrientation(*rig.hero)), zyn::DirectionFromHeading(0.5f)));
  f.Clear();
  EXPECT_TRUE(Near(forwardOf(f.GetTargetOrientation(*rig.hero)), zyn::DirectionFromHeading(0.9f)));
}

}  // namespace locomotion_services_test
