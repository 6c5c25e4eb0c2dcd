// The animation parameters from the stick and the channel speed: their binding in controllers
// 0 and 1; the unit direction; the rate-limited direction (jumping at PreEnter); the turn
// fraction that keeps its value with the stick at rest, never crosses the wrap during updates
// but wraps at PreEnter; the channel speed from entry 26 (at least 0.001, 1 for a bool); the
// first layer's blend inputs cleared or following her drop below the reference height or her
// height value; the animation targets with entry 68's time (at or below 0: a user transform
// without a time) and the forward distance entries 30, 31 and 52 keep; the second layer's
// mirror flag; the channel speed from the first layer's length; the combat stick blend.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/world/markup/Markup.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/activities/AnimParameterActivities.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace anim_parameter_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;

// Wraps the shared activity rig, with the layer owner marked as having an animation. A test sets
// the stick, state entries or player fields, calls a handler on rig.sc, then reads what it left:
// the layers' records through Layer, the hero's named inputs through Input, or the player's own
// fields. State stays in the rig from one call to the next, so the order of calls within a test
// matters.
struct ParameterRig {
  explicit ParameterRig(const test_activities::Tuning& tuning = {}, bool animated = false) : rig(tuning, animated) {
    rig.p.rig.ownerSide.hasAnimation = true;
  }
  // Replaces the whole record of one control, so its other fields go back to their defaults. In
  // these tests control 159 carries the stick's angle in radians and control 160 how far it is
  // pushed.
  void Analog(int32_t control, float value) {
    zyn::PlayerControlRecord r;
    r.value = value;
    rig.controls.records[control] = r;
  }
  test::RecordingLayer& Layer(uint32_t n = 0) { return rig.p.rig.ownerSide.layers[n]; }
  // Names a variable on the hero instance. The tests that use it build the rig with animated set
  // to true.
  zyn::VariableRef Input(const char* name) { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name); }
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
    // Entry 78 has one handler for all five roles, so the speed is applied again on leaving as
    // well as on entering.
    for (Role role : {Role::kEnter, Role::kContinue, Role::kExit, Role::kUpdate, Role::kPreEnter}) {
      EXPECT_EQ(BoundHandler(set, 78, role), &zyn::ChannelSpeed_Apply) << set;
    }
  }
}

TEST(AnimParameterActivities, TheRemapDropsTheDeadZone) {
  EXPECT_FLOAT_EQ(zyn::RemapStickMagnitude(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(zyn::RemapStickMagnitude(0.05f), 0.0f);
  // A half push stays a half although 0.05 already counts as rest. Simply subtracting the dead
  // zone would give 0.45 or less here.
  EXPECT_NEAR(zyn::RemapStickMagnitude(0.5f), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(zyn::RemapStickMagnitude(1.0f), 1.0f);
}

TEST(AnimParameterActivities, StickDirectionAsUnitAndRateLimited) {
  ParameterRig r;
  r.rig.player->stickHeadingOffset = 0.5f;
  r.rig.Stick(0.95f, {0, 1, 0, 0});
  zyn::StickUnit_Update(r.rig.sc);
  // The heading offset turns the stick's direction: (0, 1) turned by 0.5 radians becomes (-sin
  // 0.5, cos 0.5), about (-0.48, 0.88). Inputs 1 and 2 take its x and y, and input 3 reads a full
  // 1 for the 0.95 push.
  EXPECT_NEAR(r.Layer().parameters[1], -std::sin(0.5f), 1e-5f);
  EXPECT_NEAR(r.Layer().parameters[2], std::cos(0.5f), 1e-5f);
  EXPECT_NEAR(r.Layer().parameters[3], 1.0f, 1e-5f);
  // Rate-limited: 0.1 per frame from zero, or straight there at PreEnter.
  ParameterRig q;
  q.Analog(159, 0.0f);
  q.Analog(160, 1.0f);
  // Entry 10 gives the largest change per update. The direction and the magnitude are limited
  // separately, so inputs 2 and 3 each go from 0 to 0.1 on the first call.
  q.rig.SetFloat(10, 0.1f);
  zyn::StickRateLimited_Update(q.rig.sc);
  EXPECT_NEAR(q.Layer().parameters[2], 0.1f, 1e-6f);
  EXPECT_NEAR(q.Layer().parameters[3], 0.1f, 1e-6f);
  // Entry 10 still holds 0.1 here, yet the jump reaches 1 in one call: the PreEnter handler does
  // not apply the limit.
  zyn::StickRateLimited_Jump(q.rig.sc);
  EXPECT_NEAR(q.Layer().parameters[2], 1.0f, 1e-6f);
  EXPECT_NEAR(q.Layer().parameters[3], 1.0f, 1e-6f);
}

TEST(AnimParameterActivities, TurnFractionKeepsItsValueAtRestAndNeverCrossesTheWrapInUpdates) {
  ParameterRig r;
  // The fraction already on the layer is the starting point of the next change, so the test puts
  // it just short of the wrap.
  r.Layer().parameters[1] = 0.95f;
  r.Analog(160, 1.0f);
  r.Analog(159, 0.02f * 6.2831855f);  // just past the wrap
  zyn::StickTurnFraction_Update(r.rig.sc);
  // The unwrapped difference (-0.93) is a large swing: ignored in an update.
  EXPECT_NEAR(r.Layer().parameters[1], 0.95f, 1e-5f);
  // At PreEnter it goes round the short way, wrapping into 0..1.
  zyn::StickTurnFraction_Jump(r.rig.sc);
  // From 0.95 the short way to 0.02 is forward by 0.07, which gives 1.02 and wraps to 0.02.
  EXPECT_NEAR(r.Layer().parameters[1], 0.02f, 1e-4f);
  // A resting stick keeps the fraction.
  r.Analog(160, 0.04f);
  // The angle moves to half a turn while the push of 0.04 counts as rest. If the handler still
  // followed the angle, the fraction would go to 0.5; instead only the magnitude in input 3 drops
  // to 0.
  r.Analog(159, 0.5f * 6.2831855f);
  zyn::StickTurnFraction_Jump(r.rig.sc);
  EXPECT_NEAR(r.Layer().parameters[1], 0.02f, 1e-4f);
  EXPECT_NEAR(r.Layer().parameters[3], 0.0f, 1e-6f);
}

TEST(AnimParameterActivities, ChannelSpeedFromEntryTwentySix) {
  ParameterRig r;
  zyn::ChannelSpeed_Apply(r.rig.sc);
  // With no value in entry 26 the speed is 1. Calling back() needs at least one recorded speed, so
  // this also relies on the handler setting the speed when the entry is absent.
  EXPECT_FLOAT_EQ(r.Layer().speeds.back(), 1.0f);
  r.rig.SetFloat(26, 0.0f);
  zyn::ChannelSpeed_Apply(r.rig.sc);
  // A speed of 0 is raised to 0.001, so the channel is slowed almost to a stop but never given a
  // zero speed.
  EXPECT_FLOAT_EQ(r.Layer().speeds.back(), 0.001f);
  r.rig.SetFloat(26, 1.5f);
  zyn::ChannelSpeed_Apply(r.rig.sc);
  EXPECT_FLOAT_EQ(r.Layer().speeds.back(), 1.5f);
  // A bool here is not read as a number: false gives 1, where a zero would have given the minimum
  // of 0.001.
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
  // Entry 6 writes the blend on Enter and Update and clears it on Exit, so the value it set does
  // not outlast the state.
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
  // Traced: (500 - 250) / 1000 is 0.25; 0 - 100 is negative and stops at 0, so being above the
  // reference gives no blend; 3000 / 1000 is 3 and stops at 1.
  for (const Case& c : {Case{500.0f, 250.0f, 0.25f}, Case{0.0f, 100.0f, 0.0f}, Case{3000.0f, 0.0f, 1.0f}}) {
    r.rig.player->heightMarks[0] = c.reference;
    r.rig.hero->position.z = c.height;
    zyn::ReferenceHeightBlend_Update(r.rig.sc);
    EXPECT_NEAR(r.Layer().parameters[1], c.blend, 1e-6f) << c.reference << " " << c.height;
  }
}

TEST(AnimParameterActivities, TheTargetBlendAndCombatEntriesAreBoundByController) {
  using Handler = zyn::StateHandler;
  struct Binding {
    uint32_t set;
    int16_t entry;
    Role role;
    Handler handler;
  };
  const Binding bindings[] = {
      {0, 10, Role::kUpdate, &zyn::HeightBlend_Update},
      {0, 27, Role::kEnter, &zyn::ReactionAnimTarget_Enter},
      {0, 30, Role::kExit, &zyn::TargetDistance_Store},
      {0, 31, Role::kExit, &zyn::TargetDistance_Clear},
      {0, 52, Role::kEnter, &zyn::ForwardAnimTarget_Enter},
      {0, 164, Role::kUpdate, &zyn::CombatStickBlend_Update},
      {0, 164, Role::kExit, &zyn::CombatStickBlend_Release},
      {0, 165, Role::kEnter, &zyn::CombatStickFlag_Set},
      {0, 165, Role::kUpdate, &zyn::CombatStickBlend_Update},
      {0, 165, Role::kExit, &zyn::CombatStickFlag_Clear},
      {1, 17, Role::kUpdate, &zyn::LayerMirrorCopy_Update},
      {1, 17, Role::kPreEnter, &zyn::LayerMirrorCopy_Update},
      {1, 36, Role::kEnter, &zyn::ChannelSpeedFromFirstLayer_Enter},
      {1, 164, Role::kUpdate, &zyn::CombatStickBlend_Update},
      {1, 164, Role::kExit, &zyn::CombatStickBlend_Release},
      // Entries that controller does not run.
      {1, 165, Role::kEnter, nullptr},
      {1, 10, Role::kUpdate, nullptr},
      {0, 36, Role::kEnter, nullptr},
  };
  // Entry 165 shares entry 164's Update but leaves through the flag handler instead of the
  // release. A null handler in the table means that the controller has nothing bound for that
  // entry and role.
  for (const Binding& b : bindings) {
    EXPECT_EQ(BoundHandler(b.set, b.entry, b.role), b.handler) << b.set << " " << b.entry;
  }
}

TEST(AnimParameterActivities, HeightBlendSpansEntryTwentyNineOrTheRecordToTheRecordsHighEnd) {
  using zyn::PlayerRecordField::kHeightBlendHigh;
  using zyn::PlayerRecordField::kHeightBlendLow;
  ParameterRig r({{kHeightBlendLow, 100.0f}, {kHeightBlendHigh, 300.0f}});
  struct Case {
    bool entry29;
    float low29, height, blend;
  };
  const Case cases[] = {
      {false, 0.0f, 200.0f, 0.5f},   // the record's 100..300
      {false, 0.0f, 50.0f, 0.0f},    // below the low end
      {false, 0.0f, 900.0f, 1.0f},   // past the high end
      {true, 200.0f, 250.0f, 0.5f},  // entry 29 moves the low end
      {true, 300.0f, 400.0f, 1.0f},  // an empty range: full above it
      {true, 300.0f, 300.0f, 0.0f},  // ... and none at it (never 0 / 0)
  };
  for (const Case& c : cases) {
    if (c.entry29) {
      r.rig.SetFloat(29, c.low29);
    } else {
      // An absent entry differs from a low end of 0. With 0 held in entry 29, a height of 200
      // would give 200 / 300, about 0.67, where the record's range of 100 to 300 gives 0.5.
      r.rig.ClearValue(29);
    }
    r.rig.player->heightValue = c.height;
    // A value outside 0 to 1 shows that the handler really wrote the input, even where the
    // expected blend is 0.
    r.Layer().parameters[1] = -1.0f;
    zyn::HeightBlend_Update(r.rig.sc);
    EXPECT_NEAR(r.Layer().parameters[1], c.blend, 1e-6f) << c.low29 << " " << c.height;
  }
}

TEST(AnimParameterActivities, TheSecondLayerTakesTheFirstLayersMirrorFlagOnlyPastTheDepthThreshold) {
  ParameterRig r({{zyn::PlayerRecordField::kMirrorCopyThreshold, -50.0f}});
  test::RecordingLayer& first = r.Layer(0);
  test::RecordingLayer& second = r.Layer(1);
  first.flag20 = true;
  // -50 is above minus a depth of 60: nothing copied.
  r.rig.player->depthValue = 60.0f;
  zyn::LayerMirrorCopy_Update(r.rig.sc);
  EXPECT_FALSE(second.flag20);
  EXPECT_EQ(second.mirrorResolves, 0);
  // At minus the depth it copies and refreshes the second layer, once.
  r.rig.player->depthValue = 50.0f;
  zyn::LayerMirrorCopy_Update(r.rig.sc);
  // The second call finds both flags equal and refreshes nothing, so the count stays at 1. The
  // refresh follows a change of the flag, not each update.
  zyn::LayerMirrorCopy_Update(r.rig.sc);
  EXPECT_TRUE(second.flag20);
  EXPECT_EQ(second.mirrorResolves, 1);
  // Clearing the first layer's flag is copied as well, and since that is a change the second layer
  // is refreshed again.
  first.flag20 = false;
  zyn::LayerMirrorCopy_Update(r.rig.sc);
  EXPECT_FALSE(second.flag20);
  EXPECT_EQ(second.mirrorResolves, 2);
}

TEST(AnimParameterActivities, EntrySixtyEightGivesTheTargetTimeOrTheStoredFlightTime) {
  ParameterRig r;
  zyn::Markup ledge{};
  // The two stored times differ so that the result shows which one was read: 7 from the candidate
  // target, 3 from the grab link.
  r.rig.player->candidateTarget.flightTime = 7.0f;
  r.rig.player->locomotion.grabLink.flightTime = 3.0f;
  EXPECT_EQ(zyn::PlayerAnim::ReadAnimTargetTime(r.rig.sc), 0.0f);  // no value
  r.rig.SetInt(68, 25);
  EXPECT_EQ(zyn::PlayerAnim::ReadAnimTargetTime(r.rig.sc), 25.0f);
  // Held as an enum, 225 is not a time of 225 frames but selects a stored flight time. The
  // candidate's is used when it has a markup, otherwise the grab link's.
  r.rig.SetValue(68, zyn::StateControlValue::kEnum, 225);
  EXPECT_EQ(zyn::PlayerAnim::ReadAnimTargetTime(r.rig.sc), 3.0f);  // no target: the grab link's
  r.rig.player->candidateTarget.markup = &ledge;
  EXPECT_EQ(zyn::PlayerAnim::ReadAnimTargetTime(r.rig.sc), 7.0f);
  // The ledge is destroyed before the rig, because locals go in reverse order of declaration.
  // Clearing the pointer keeps the rig from holding a dead address while it is torn down.
  r.rig.player->candidateTarget.markup = nullptr;
}

TEST(AnimParameterActivities, TheAnimationTargetGoesToTheLayerAndTheAnimatedInputs) {
  const zyn::Quaternion turn = zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 0.5f);
  const zyn::Vector3 point = {10.0f, 20.0f, 30.0f, 0.0f};
  struct Case {
    int32_t time;
    bool user;
    float layerTime;
    bool sendsTime;
  };
  const Case cases[] = {
      {0, false, -1.0f, false},   // at once, with the rotation
      {-4, true, -1.0f, false},   // at or below 0: a user transform, no time sent
      {12, false, 1200.0f, true},
      {5, true, 500.0f, true},
  };
  for (const Case& c : cases) {
    ParameterRig r({}, true);
    // Her own heading of 1.0 differs from the target's turn of 0.5, so the rotation check below
    // can tell which of the two was sent.
    r.rig.hero->rotation.z = 1.0f;
    r.rig.SetInt(68, c.time);
    r.rig.SetBool(70, c.user);
    // A marker value: where no time is sent, the input must still read 99 afterwards.
    r.Input("animtarget_time").SetFloat(99.0f);
    zyn::PlayerAnim::SetAnimTarget(r.rig.sc, turn, point);

    ASSERT_EQ(r.Layer().motionTargets.size(), 1u) << c.time;
    const test::RecordingLayer::MotionTarget& m = r.Layer().motionTargets[0];
    EXPECT_EQ(m.withRotation, !c.user) << c.time;
    EXPECT_TRUE(test_activities::Near(m.position, point)) << c.time;
    // The layer counts hundredths of a frame, so 12 frames become 1200, while the animated input
    // keeps 12. A time at or below 0 reaches the layer as -1.
    EXPECT_EQ(m.time, c.layerTime) << c.time;
    if (!c.user) {
      EXPECT_EQ(m.rotation.w, turn.w) << c.time;
    }

    const zyn::Vector4 pos = r.Input("animtarget_pos").GetVector();
    EXPECT_EQ(pos.x, 10.0f);
    EXPECT_EQ(pos.z, 30.0f);
    zyn::Quaternion own;
    zyn::QuaternionFromEuler(&own, r.rig.hero->rotation);
    // With entry 70 true the layer gets a position without a rotation, and the animated input
    // takes her own current rotation in place of the target's.
    const zyn::Quaternion expected = c.user ? own : turn;
    const zyn::Vector4 rot = r.Input("animtarget_rot").GetQuaternion();
    EXPECT_NEAR(rot.z, expected.z, 1e-6f) << c.time;
    EXPECT_NEAR(rot.w, expected.w, 1e-6f) << c.time;
    EXPECT_EQ(r.Input("animtarget_time").GetFloat(), c.sendsTime ? static_cast<float>(c.time) : 99.0f) << c.time;
    // This flag follows the time alone, not entry 70: time 0 with entry 70 false sets it, and time
    // 5 with entry 70 true does not.
    EXPECT_EQ(r.Input("animtarget_isusertransform").GetBool(), c.time <= 0) << c.time;
  }
}

TEST(AnimParameterActivities, EntryTwentySevenTargetsHerReactionOrientationAndReference) {
  ParameterRig r;
  r.rig.player->twist.reactionOrientation = zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 1.0f);
  r.rig.player->twist.reactionReference = {4.0f, 5.0f, 6.0f, 0.0f};
  zyn::ReactionAnimTarget_Enter(r.rig.sc);
  ASSERT_EQ(r.Layer().motionTargets.size(), 1u);
  EXPECT_TRUE(r.Layer().motionTargets[0].withRotation);
  EXPECT_TRUE(test_activities::Near(r.Layer().motionTargets[0].position, {4.0f, 5.0f, 6.0f, 0.0f}));
  // Entry 70 is not set here, and the rotation is still sent, as it is when the entry holds false.
  EXPECT_EQ(r.Layer().motionTargets[0].rotation.w, r.rig.player->twist.reactionOrientation.w);
}

TEST(AnimParameterActivities, TheForwardDistanceIsStoredClearedAndTargeted) {
  ParameterRig r({}, true);
  zyn::StateControl* sc = r.rig.sc;
  // No distance: entry 52 does nothing.
  zyn::ForwardAnimTarget_Enter(sc);
  EXPECT_TRUE(r.Layer().motionTargets.empty());
  // Entry 30's exit: 72.882 without entry 52, else entry 52's value.
  zyn::TargetDistance_Store(sc);
  EXPECT_FLOAT_EQ(sc->work.activity.targetDistance, 72.882f);
  r.rig.SetFloat(52, 40.0f);
  zyn::TargetDistance_Store(sc);
  EXPECT_FLOAT_EQ(sc->work.activity.targetDistance, 40.0f);

  r.rig.hero->position = {1.0f, 2.0f, 3.0f, 0.0f};
  zyn::ForwardAnimTarget_Enter(sc);
  ASSERT_EQ(r.Layer().motionTargets.size(), 1u);
  const test::RecordingLayer::MotionTarget& m = r.Layer().motionTargets[0];
  EXPECT_TRUE(m.withRotation);
  EXPECT_EQ(m.rotation.w, 1.0f);
  // The layer's target is relative to her, 40 units along x with no turn. The animated input gets
  // the world position instead, so her x of 1 makes it 41 and her y of 2 is kept.
  EXPECT_TRUE(test_activities::Near(m.position, {40.0f, 0.0f, 0.0f, 0.0f}));
  const zyn::Vector4 pos = r.Input("animtarget_pos").GetVector();
  EXPECT_EQ(pos.x, 41.0f);
  EXPECT_EQ(pos.y, 2.0f);
  // Entry 68 has no value, which reads as time 0, so the target counts as a user transform.
  EXPECT_TRUE(r.Input("animtarget_isusertransform").GetBool());

  zyn::TargetDistance_Clear(sc);
  EXPECT_EQ(sc->work.activity.targetDistance, 0.0f);
  zyn::ForwardAnimTarget_Enter(sc);
  // The cleared distance is 0 again, which means no target, so the count stays at the one recorded
  // before.
  EXPECT_EQ(r.Layer().motionTargets.size(), 1u);
}

TEST(AnimParameterActivities, EntryThirtySixPlaysChannelZeroOverTheFirstLayersLength) {
  ParameterRig r;
  r.Layer().length = 250.0f;  // 2.5 frames
  zyn::ChannelSpeedFromFirstLayer_Enter(r.rig.sc);
  ASSERT_EQ(r.Layer().channelSpeeds.size(), 1u);
  EXPECT_EQ(r.Layer().channelSpeeds[0].first, 0u);
  // The speed is one over the length in frames: 1 / 2.5 is 0.4, so channel 0 runs from 0 to 1 in
  // the time the first layer plays once.
  EXPECT_FLOAT_EQ(r.Layer().channelSpeeds[0].second, 0.4f);
  // Without a length there is nothing to play over.
  r.Layer().length = 0.0f;
  zyn::ChannelSpeedFromFirstLayer_Enter(r.rig.sc);
  // With a length of 0 the handler returns before it divides, and no second speed is recorded.
  EXPECT_EQ(r.Layer().channelSpeeds.size(), 1u);
}

TEST(AnimParameterActivities, CombatStickBlendTurnsTheOtherWayAndKeepsItsFractionOnRelease) {
  ParameterRig r;
  zyn::PlayerCombat& combat = *r.rig.player->combat;
  r.Analog(159, 0.25f * 6.2831855f);  // a quarter turn reads as three quarters
  r.Analog(160, 0.5f);
  zyn::CombatStickBlend_Update(r.rig.sc);
  // The fraction runs against the stick's angle: 1 - 0.25 is 0.75.
  EXPECT_NEAR(combat.stickFraction, 0.75f, 1e-5f);
  EXPECT_NEAR(combat.stickMagnitude, 0.5f, 1e-5f);
  zyn::CombatStickBlend_Release(r.rig.sc);
  EXPECT_NEAR(combat.stickFraction, 0.75f, 1e-5f);
  // Release zeroes only the magnitude. The direction is kept, so the blend fades from where the
  // stick last pointed and does not swing to 0.
  EXPECT_EQ(combat.stickMagnitude, 0.0f);

  // Another bit is set beforehand to show that the handlers touch only bit 0x8: 0x1 becomes 0x9
  // and then 0x1 again. A plain assignment in either handler would lose it.
  r.rig.player->combat->activityFlags = 0x1;
  zyn::CombatStickFlag_Set(r.rig.sc);
  EXPECT_EQ(r.rig.player->combat->activityFlags, 0x9);
  zyn::CombatStickFlag_Clear(r.rig.sc);
  EXPECT_EQ(r.rig.player->combat->activityFlags, 0x1);
}

}  // namespace anim_parameter_activities_test
