// The animation parameters from the stick and the channel speed: their binding in controllers
// 0 and 1; the unit direction; the rate-limited direction (jumping at PreEnter); the turn
// fraction that keeps its value with the stick at rest, never crosses the wrap during updates
// but wraps at PreEnter; the channel speed from entry 26 (at least 0.001, 1 for a bool); and the
// first layer's blend inputs cleared or following her drop below the reference height.

#include <gtest/gtest.h>

#include <cmath>

#include "game/player/activities/AnimParameterActivities.h"
#include "game/player/services/PlayerControlState.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace anim_parameter_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

struct ParameterRig {
  ParameterRig() { rig.p.rig.ownerSide.hasAnimation = true; }
  void Analog(int32_t control, float value) {
    zyn::PlayerControlRecord r;
    r.value = value;
    rig.controls.records[control] = r;
  }
  test::RecordingLayer& Layer() { return rig.p.rig.ownerSide.layers[0]; }
  ActivityRig rig;
};

TEST(AnimParameterActivities, TheyAreBoundInControllersZeroAndOne) {
  EXPECT_EQ(BoundHandler(0, 18, Role::kUpdate), &zyn::StickUnit_Update);
  EXPECT_EQ(BoundHandler(0, 18, Role::kPreEnter), &zyn::StickUnit_Update);
  for (uint32_t set : {0u, 1u}) {
    EXPECT_EQ(BoundHandler(set, 19, Role::kPreEnter), &zyn::StickRateLimited_Jump) << set;
    EXPECT_EQ(BoundHandler(set, 19, Role::kUpdate), &zyn::StickRateLimited_Update) << set;
    EXPECT_EQ(BoundHandler(set, 20, Role::kPreEnter), &zyn::StickTurnFraction_Jump) << set;
    EXPECT_EQ(BoundHandler(set, 20, Role::kUpdate), &zyn::StickTurnFraction_Update) << set;
    for (Role role : {Role::kEnter, Role::kContinue, Role::kExit, Role::kUpdate, Role::kPreEnter}) {
      EXPECT_EQ(BoundHandler(set, 78, role), &zyn::ChannelSpeed_Apply) << set;
    }
  }
}

TEST(AnimParameterActivities, TheRemapDropsTheDeadZone) {
  EXPECT_FLOAT_EQ(zyn::RemapStickMagnitude(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(zyn::RemapStickMagnitude(0.05f), 0.0f);
  EXPECT_NEAR(zyn::RemapStickMagnitude(0.5f), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(zyn::RemapStickMagnitude(1.0f), 1.0f);
}

TEST(AnimParameterActivities, StickDirectionAsUnitAndRateLimited) {
  ParameterRig r;
  r.rig.player->stickHeadingOffset = 0.5f;
  r.rig.Stick(0.95f, {0, 1, 0, 0});
  zyn::StickUnit_Update(r.rig.sc);
  EXPECT_NEAR(r.Layer().parameters[1], -std::sin(0.5f), 1e-5f);
  EXPECT_NEAR(r.Layer().parameters[2], std::cos(0.5f), 1e-5f);
  EXPECT_NEAR(r.Layer().parameters[3], 1.0f, 1e-5f);
  // Rate-limited: 0.1 per frame from zero, or straight there at PreEnter.
  ParameterRig q;
  q.Analog(159, 0.0f);
  q.Analog(160, 1.0f);
  q.rig.SetFloat(10, 0.1f);
  zyn::StickRateLimited_Update(q.rig.sc);
  EXPECT_NEAR(q.Layer().parameters[2], 0.1f, 1e-6f);
  EXPECT_NEAR(q.Layer().parameters[3], 0.1f, 1e-6f);
  zyn::StickRateLimited_Jump(q.rig.sc);
  EXPECT_NEAR(q.Layer().parameters[2], 1.0f, 1e-6f);
  EXPECT_NEAR(q.Layer().parameters[3], 1.0f, 1e-6f);
}

TEST(AnimParameterActivities, TurnFractionKeepsItsValueAtRestAndNeverCrossesTheWrapInUpdates) {
  ParameterRig r;
  r.Layer().parameters[1] = 0.95f;
  r.Analog(160, 1.0f);
  r.Analog(159, 0.02f * 6.2831855f);  // just past the wrap
  zyn::StickTurnFraction_Update(r.rig.sc);
  // The unwrapped difference (-0.93) is a large swing: ignored in an update.
  EXPECT_NEAR(r.Layer().parameters[1], 0.95f, 1e-5f);
  // At PreEnter it goes round the short way, wrapping into 0..1.
  zyn::StickTurnFraction_Jump(r.rig.sc);
  EXPECT_NEAR(r.Layer().parameters[1], 0.02f, 1e-4f);
  // A resting stick keeps the fraction.
  r.Analog(160, 0.04f);
  r.Analog(159, 0.5f * 6.2831855f);
  zyn::StickTurnFraction_Jump(r.rig.sc);
  EXPECT_NEAR(r.Layer().parameters[1], 0.02f, 1e-4f);
  EXPECT_NEAR(r.Layer().parameters[3], 0.0f, 1e-6f);
}

TEST(AnimParameterActivities, ChannelSpeedFromEntryTwentySix) {
  ParameterRig r;
  zyn::ChannelSpeed_Apply(r.rig.sc);
  EXPECT_FLOAT_EQ(r.Layer().speeds.back(), 1.0f);
  r.rig.SetFloat(26, 0.0f);
  zyn::ChannelSpeed_Apply(r.rig.sc);
  EXPECT_FLOAT_EQ(r.Layer().speeds.back(), 0.001f);
  r.rig.SetFloat(26, 1.5f);
  zyn::ChannelSpeed_Apply(r.rig.sc);
  EXPECT_FLOAT_EQ(r.Layer().speeds.back(), 1.5f);
  r.rig.SetBool(26, false);
  zyn::ChannelSpeed_Apply(r.rig.sc);
  EXPECT_FLOAT_EQ(r.Layer().speeds.back(), 1.0f);
}

TEST(AnimParameterActivities, FirstLayerBlendIsClearedOrFollowsTheDropBelowTheReferenceHeight) {
  using Handler = zyn::StateHandler;
  struct Binding {
    int16_t entry;
    Role role;
    Handler handler;
  };
  const Binding bindings[] = {
      {3, Role::kExit, &zyn::FirstLayerBlend_Clear},          {6, Role::kExit, &zyn::FirstLayerBlend_Clear},
      {7, Role::kExit, &zyn::FirstLayerBlend_Clear},          {14, Role::kEnter, &zyn::FirstLayerBlend_Clear},
      {6, Role::kEnter, &zyn::ReferenceHeightBlend_Update}, {6, Role::kUpdate, &zyn::ReferenceHeightBlend_Update},
  };
  for (const Binding& b : bindings) EXPECT_EQ(BoundHandler(0, b.entry, b.role), b.handler) << b.entry;

  ParameterRig r;
  r.Layer().parameters[1] = 0.4f;
  r.Layer().parameters[2] = 0.6f;
  r.Layer().parameters[3] = 0.8f;
  zyn::FirstLayerBlend_Clear(r.rig.sc);
  EXPECT_EQ(r.Layer().parameters[1], 0.0f);
  EXPECT_EQ(r.Layer().parameters[2], 0.0f);
  EXPECT_EQ(r.Layer().parameters[3], 0.8f);  // the third input is left alone

  // reference height - her height, over 1000 units, within 0..1.
  struct Case {
    float reference, height, blend;
  };
  for (const Case& c : {Case{500.0f, 250.0f, 0.25f}, Case{0.0f, 100.0f, 0.0f}, Case{3000.0f, 0.0f, 1.0f}}) {
    r.rig.player->heightMarks[0] = c.reference;
    r.rig.hero->position.z = c.height;
    zyn::ReferenceHeightBlend_Update(r.rig.sc);
    EXPECT_NEAR(r.Layer().parameters[1], c.blend, 1e-6f) << c.reference << " " << c.height;
  }
}

}  // namespace anim_parameter_activities_test
