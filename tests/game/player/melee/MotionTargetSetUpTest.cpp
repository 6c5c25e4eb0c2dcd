// Entry 32's motion target: kind 687 puts the root offset on the attach point on the normal's
// side, entry 68 fixes the time whatever the layer's range, entry 110 alone makes the rotation
// part of the target, and kinds without their inputs keep her own place.
#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/melee/MotionTargetSetUp.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/RecordingTargeting.h"
#include "tests/support/MarkupFixtures.h"

namespace motion_target_set_up_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

// Everything is picked so that the expected target is easy to work out: her root offset is 100
// long along her forward axis (0, -1, 0), the attach normal is +x and the attach point is (10, 20,
// 30). The constructor leaves entry 32's kind at kOntoTarget, so a test that wants another kind
// overwrites it before calling the handler.
struct Rig {
  Rig() : block({{0, 0, 0, 0}, {10, 0, 0, 0}}), target(test::MarkupOver(block, 0)) {
    a.p.rig.ownerSide.hasAnimation = true;
    Layer().hasRange = true;
    Layer().range[0] = 40.0f;
    Layer().range[1] = 900.0f;
    Layer().boneOffset = {0.0f, -100.0f, 0.0f, 0.0f};  // the root offset in her frame
    a.hero->position = {5.0f, 6.0f, 7.0f, 0.0f};
    a.player->locomotion.attachNormal = {1.0f, 0.0f, 0.0f, 0.0f};
    a.player->attachPoint = {10.0f, 20.0f, 30.0f, 0.0f};
    a.SetValue(zyn::MotionTarget::kEntryKind, zyn::StateControlValue::kEnum, zyn::MotionTarget::kOntoTarget);
  }
  test::RecordingLayer& Layer() { return a.p.rig.ownerSide.layers[0]; }
  ActivityRig a;
  // Has to stay declared before `target`, which the constructor builds from it; members are
  // initialised in declaration order.
  test::MarkupDataBlock block;
  zyn::Markup target;
};

TEST(MotionTargetSetUp, BoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 32, Role::kEnter), &zyn::Move_SetMotionTarget_Enter);
}

TEST(MotionTargetSetUp, KindOntoTargetPutsTheRootOffsetOnTheNormalsSideOfTheAttachPoint) {
  Rig rig;
  rig.a.player->markup = &rig.target;
  // The value 3 comes out as a time of 300, which is neither end of the 40 to 900 range, so a
  // handler reading the range could not pass.
  rig.a.SetInt(68, 3);
  rig.a.SetBool(zyn::MotionTarget::kEntryUseRotation, true);
  zyn::Move_SetMotionTarget_Enter(rig.a.sc);
  ASSERT_EQ(rig.Layer().motionTargets.size(), 1u);
  const auto& m = rig.Layer().motionTargets[0];
  EXPECT_TRUE(m.withRotation);
  EXPECT_FLOAT_EQ(m.time, 300.0f) << "entry 68's frames, not the layer's range";
  // Attach point x 10 plus the normal's 1 times the offset's length 100 gives 110; y and z stay at
  // the attach point's.
  EXPECT_TRUE(Near(m.position, {110.0f, 20.0f, 30.0f, 0.0f}));
  // Her forward (0, -1, 0) turned onto -N.
  const zyn::Vector3 forward = zyn::QuaternionRotate(m.rotation, {0.0f, -1.0f, 0.0f, 0.0f});
  // Turning a vector avoids comparing quaternions, where q and -q are the same rotation.
  EXPECT_TRUE(Near(forward, {-1.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(MotionTargetSetUp, MissingInputsKeepHerPlaceAndWithoutEntry110TheTargetIsAPositionFromTheRangesStart) {
  struct Case {
    int32_t kind;
    bool hasTarget;
  };
  const Case cases[] = {
      {zyn::MotionTarget::kOntoTarget, false},      // no target
      {zyn::MotionTarget::kAlongFirstPair, true},   // its pair not valid
      {zyn::MotionTarget::kOntoSecondPair, true},   // likewise
      {684, true},                                  // not a kind
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.a.player->markup = c.hasTarget ? &rig.target : nullptr;
    // Replaces the kind set by the rig's constructor; entries 68 and 110 are left alone, which is
    // why the time falls to the range's start, 40, and no rotation is asked for.
    rig.a.SetValue(zyn::MotionTarget::kEntryKind, zyn::StateControlValue::kEnum, static_cast<uint32_t>(c.kind));
    zyn::Move_SetMotionTarget_Enter(rig.a.sc);
    ASSERT_EQ(rig.Layer().motionTargets.size(), 1u) << c.kind;
    const auto& m = rig.Layer().motionTargets[0];
    EXPECT_FALSE(m.withRotation) << c.kind;
    EXPECT_FLOAT_EQ(m.time, 40.0f) << c.kind;
    EXPECT_TRUE(Near(m.position, {5.0f, 6.0f, 7.0f, 0.0f})) << c.kind;
  }
}

TEST(MotionTargetSetUp, FacingTheAttachNormalTakesHerTargetAgainOnlyOffALiveCandidate) {
  for (const bool candidate : {false, true}) {
    Rig rig;
    // Nothing hands this object to the handler, so it must be constructed before the call and
    // still be alive during it to log anything.
    test_handlers::RecordingTargeting targeting;
    rig.a.player->candidateTarget.markup = candidate ? &rig.target : nullptr;
    rig.a.player->candidateTarget.point = {0.0f, 0.0f, 19.0f, 0.0f};
    rig.a.SetValue(zyn::MotionTarget::kEntryKind, zyn::StateControlValue::kEnum, zyn::MotionTarget::kFaceAttachNormal);
    zyn::Move_SetMotionTarget_Enter(rig.a.sc);
    EXPECT_EQ(targeting.log, candidate ? std::vector<std::string>{"acquire"} : std::vector<std::string>{}) << candidate;
    ASSERT_EQ(rig.Layer().motionTargets.size(), 1u);
    EXPECT_TRUE(Near(rig.Layer().motionTargets[0].position, {5.0f, 6.0f, 7.0f, 0.0f})) << "she keeps her place";
  }
  Rig rig;  // another kind leaves the target alone
  test_handlers::RecordingTargeting targeting;
  // The candidate is live, the condition under which the facing kind does acquire, so the empty
  // log can only come from the kind, still kOntoTarget here.
  rig.a.player->candidateTarget.markup = &rig.target;
  zyn::Move_SetMotionTarget_Enter(rig.a.sc);
  EXPECT_TRUE(targeting.log.empty());
}

}  // namespace motion_target_set_up_test
