// The attach-point animation target: the point, normal and rotation at the attach record's
// parameter, the target pushed out along the normal, the timer of entry 33 with the layer's
// root target, the arrival of condition 69 a tick late, and the handlers' bindings.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/math/Scalar.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/markup/AttachModeDispatch.h"
#include "game/player/handlers/attach/AttachPointTarget.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/PlayerAnimRootMotion.h"
#include "game/player/services/PlayerAnimationService.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "game/player/traversal/targets/PrimAirAttachAnimTarget.h"
#include "tests/game/player/QuietPlayerServices.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/SegmentNormalMarkups.h"
#include "tests/support/MarkupFixtures.h"

namespace attach_point_target_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

// A tuning float whose bytes hold two 16-bit fields, low first.
float Halves(int16_t low, int16_t high) {
  const uint32_t bits = static_cast<uint16_t>(low) | (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// A ledge running along +y at height 100: its attach normal is +x.
class AttachPointTarget : public ::testing::Test {
 protected:
  AttachPointTarget() : block({{0, 0, 100, 0}, {0, 100, 100, 0}}), ledge(test::MarkupOver(block, 0)) {
    rig.player->candidateTarget.markup = &ledge;
    rig.player->candidateTarget.parameter = 0.25f;
    rig.hero->position = {10, 50, 60, 0};
  }
  test_handlers::SegmentNormalMarkups markups;
  ActivityRig rig{{{854, Halves(20, 35)}, {880, 4.0f}}};
  test::MarkupDataBlock block;
  zyn::Markup ledge;
};

TEST_F(AttachPointTarget, ComputeNeedsALiveAttachMarkup) {
  zyn::Quaternion r;
  zyn::Vector3 n, p;
  ASSERT_TRUE(zyn::AttachPoint::Compute(&r, &n, *rig.hero, &p));
  EXPECT_TRUE(Near(p, {0, 25, 100, 0}));
  EXPECT_TRUE(Near(n, {1, 0, 0, 0}));
  EXPECT_TRUE(Near(zyn::QuaternionRotate(r, {0, -1, 0, 0}), {-1, 0, 0, 0}));  // her forward against the normal
  // Without a markup nothing is computed and the outs stay as they were.
  rig.player->candidateTarget.markup = nullptr;
  p = {7, 7, 7, 0};
  EXPECT_FALSE(zyn::AttachPoint::Compute(&r, &n, *rig.hero, &p));
  EXPECT_TRUE(Near(p, {7, 7, 7, 0}));
  zyn::Quaternion r2;
  EXPECT_FLOAT_EQ(zyn::AttachPoint::ComputeTarget(*rig.hero, &p, &r2, nullptr), 0.0f);
}

TEST_F(AttachPointTarget, TargetIsPushedOutAndLessTheRootOffset) {
  auto& layer = rig.p.rig.ownerSide.layers[0];
  layer.boneOffset = {0, 0, 30, 0};  // her root rises 30 by the animation's end
  zyn::Quaternion r;
  zyn::Vector3 p;
  const float height = zyn::AttachPoint::ComputeTarget(*rig.hero, &p, &r, &layer);
  EXPECT_TRUE(Near(p, {20, 25, 70, 0}));
  EXPECT_FLOAT_EQ(height, 10.0f);
}

TEST_F(AttachPointTarget, MoveCountsTheTimerDownAndAimsTheLayer) {
  auto& layer = rig.p.rig.ownerSide.layers[0];
  layer.frame = 500.0f;
  zyn::LedgeActivityState& ledge = *zyn::GetLedgeState(rig.sc);
  ledge.attachArrived = 1;
  zyn::AnimTarget_MoveToAttachPoint_Enter(rig.sc);  // 40 high at 4 a frame: 10 frames
  EXPECT_EQ(ledge.attachArrived, 0);
  EXPECT_FLOAT_EQ(ledge.attachTime, 10.0f);
  ASSERT_EQ(layer.rootTargets.size(), 1u);
  EXPECT_TRUE(Near(layer.rootTargets[0].position, {20, 25, 100, 0}));
  EXPECT_FLOAT_EQ(layer.rootTargets[0].frame, 1500.0f);
  rig.clock.step = 9.5f;
  zyn::AnimTarget_MoveToAttachPoint_Update(rig.sc);
  EXPECT_FLOAT_EQ(ledge.attachTime, 0.5f);
  EXPECT_FLOAT_EQ(layer.rootTargets[1].frame, 600.0f);  // at least one frame ahead
}

TEST_F(AttachPointTarget, ArrivalTurnsTrueTheTickAfter) {
  rig.hero->position = {20, 25, 99, 0};  // 1 unit from the target, attach speed 4
  zyn::AnimTarget_MoveToAttachPoint_Enter(rig.sc);
  zyn::StateControlCondition cond{};
  zyn::StateControlConditionCache& cache = rig.sc->Entry(69).cache;
  EXPECT_FALSE(zyn::AnimTarget_HasArrived(rig.sc, &cache, &cond));
  EXPECT_FALSE(zyn::AnimTarget_HasArrived(rig.sc, &cache, &cond));  // the same tick keeps its answer
  ++rig.sc->checkStamp;
  EXPECT_TRUE(zyn::AnimTarget_HasArrived(rig.sc, &cache, &cond));
  // Far away, the timer running out also counts.
  rig.hero->position = {20, 25, 0, 0};
  zyn::AnimTarget_MoveToAttachPoint_Enter(rig.sc);
  ++rig.sc->checkStamp;
  EXPECT_FALSE(zyn::AnimTarget_HasArrived(rig.sc, &cache, &cond));
  zyn::GetLedgeState(rig.sc)->attachTime = 0.0f;
  ++rig.sc->checkStamp;
  EXPECT_FALSE(zyn::AnimTarget_HasArrived(rig.sc, &cache, &cond));
  ++rig.sc->checkStamp;
  EXPECT_TRUE(zyn::AnimTarget_HasArrived(rig.sc, &cache, &cond));
}

TEST_F(AttachPointTarget, PrepareAndLocalOffsetSetHerAnimTarget) {
  test::RecordingAnimTarget inputs;
  zyn::ScopedService<zyn::PlayerAnimationService> use{zyn::PlayerAnimationServiceSlot(), inputs};
  zyn::AnimTarget_PrepareAttachPoint(rig.sc);
  EXPECT_TRUE(Near(inputs.position, {20, 25, 100, 0}));
  EXPECT_TRUE(Near(zyn::QuaternionRotate(inputs.rotation, {0, -1, 0, 0}), {-1, 0, 0, 0}));
  // Facing +x, her local forward offset (0, -10, 0) points along +x: the target stands 10
  // short of the point.
  zyn::AttachAnimTarget::SetFromLocal({1, 0, 0, 0}, {0, -10, 0, 0}, rig.sc, {50, 0, 0, 0});
  EXPECT_TRUE(Near(inputs.position, {40, 0, 0, 0}));
  EXPECT_TRUE(Near(zyn::QuaternionRotate(inputs.rotation, {0, -1, 0, 0}), {1, 0, 0, 0}));
}

TEST_F(AttachPointTarget, LedgeFrameSetUp) {
  EXPECT_EQ(zyn::FindAttachSetup(601), &zyn::AttachSetups::LedgeFrame);
  test::RecordingAnimTarget inputs;
  zyn::ScopedService<zyn::PlayerAnimationService> use{zyn::PlayerAnimationServiceSlot(), inputs};
  rig.player->locomotion.attachNormal = {1, 0, 0, 0};
  rig.player->locomotion.targetAxis = {0, 1, 0, 0};
  rig.player->ledgeGrabPoint = {5, 6, 7, 0};
  zyn::AttachSetups::LedgeFrame(rig.sc, false);
  const zyn::Matrix& f = zyn::GetLedgeState(rig.sc)->attachFrame;
  EXPECT_TRUE(Near({f.m[0][0], f.m[0][1], f.m[0][2], 0}, {0, -1, 0, 0}));  // N x up
  EXPECT_TRUE(Near({f.m[1][0], f.m[1][1], f.m[1][2], 0}, {1, 0, 0, 0}));
  EXPECT_TRUE(Near({f.m[2][0], f.m[2][1], f.m[2][2], 0}, {0, 0, 1, 0}));
  EXPECT_TRUE(Near({f.m[3][0], f.m[3][1], f.m[3][2], 0}, {5, 6, 7, 0}));
  EXPECT_TRUE(Near(inputs.position, {5, 6, 7, 0}));
  // Her rotation's side axis is minus the tangent and her backward axis minus the normal: she
  // faces along the normal.
  EXPECT_TRUE(Near(zyn::QuaternionRotate(inputs.rotation, {1, 0, 0, 0}), {0, -1, 0, 0}));
  EXPECT_TRUE(Near(zyn::QuaternionRotate(inputs.rotation, {0, 1, 0, 0}), {-1, 0, 0, 0}));
}

TEST_F(AttachPointTarget, LayerSpeedMatchesHers) {
  EXPECT_EQ(zyn::FindAttachSetup(615), &zyn::AttachSetups::MatchLayerSpeed);
  auto& layer = rig.p.rig.ownerSide.layers[0];
  layer.length = 3000.0f;
  layer.rootTranslation = {0, -60, 0, 0};  // 2 units a frame forward
  rig.SetBodyVelocity({3, 4, 0, 0});
  zyn::AttachSetups::MatchLayerSpeed(rig.sc, false);
  ASSERT_EQ(layer.speeds.size(), 1u);
  EXPECT_FLOAT_EQ(layer.speeds[0], 2.5f);
  rig.SetBodyVelocity({0, 0, 0, 0});  // at rest: her last frame's move
  rig.hero->previousPosition = {0, 0, 0, 0};
  rig.hero->position = {0, 8, 0, 0};
  rig.clock.step = 2.0f;
  zyn::AttachSetups::MatchLayerSpeed(rig.sc, false);
  EXPECT_FLOAT_EQ(layer.speeds[1], 2.0f);
  layer.rootTranslation = {};  // no forward rate: nothing
  zyn::AttachSetups::MatchLayerSpeed(rig.sc, false);
  EXPECT_EQ(layer.speeds.size(), 2u);
}

// A root motion of 10 along her forward axis with a quarter turn about up.
class QuarterTurnRoot final : public zyn::PlayerAnimRootMotion {
 public:
  bool RootMotion(zyn::Instance&, int32_t index, zyn::Quaternion* q, zyn::Vector3* t) override {
    asked = index;
    *q = zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, zyn::kHalfPi);
    *t = {0, -10, 0, 0};
    return true;
  }
  int32_t asked = -1;
};

TEST_F(AttachPointTarget, LayerSpeedSetUpEndsTheStateAnimationOnHerEndPosition) {
  test::RecordingAnimTarget inputs;
  zyn::ScopedService<zyn::PlayerAnimationService> use{zyn::PlayerAnimationServiceSlot(), inputs};
  QuarterTurnRoot root;
  zyn::ScopedService<zyn::PlayerAnimRootMotion> useRoot{zyn::PlayerAnimRootMotionSlot(), root};
  zyn::StateControlState state{};
  state.animKind = 0;  // a state without an animation of her table: no end pose
  state.animArgument = 7;
  zyn::StateControlState* kept = rig.sc->currentState;
  rig.sc->currentState = &state;
  rig.player->endPosition = {100, 200, 30, 0};
  rig.hero->rotation = {0, 0, 0, zyn::kEulerOrderDefault};  // facing (0, -1, 0)
  zyn::AttachSetups::MatchLayerSpeed(rig.sc, false);
  EXPECT_EQ(root.asked, -1);
  EXPECT_TRUE(Near(inputs.position, {0, 0, 0, 0}));
  // The state plays animation 7, even with no forward rate for the layer speed.
  state.animKind = 1;
  zyn::AttachSetups::MatchLayerSpeed(rig.sc, false);
  EXPECT_EQ(root.asked, 7);
  // The pose turned back by the quarter and stepped back by its 10: the motion ends on the
  // end position facing her forward direction.
  zyn::Quaternion end;
  zyn::QuaternionMultiply(&end, inputs.rotation, zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, zyn::kHalfPi));
  EXPECT_TRUE(Near(zyn::QuaternionRotate(end, {0, -1, 0, 0}), {0, -1, 0, 0}));
  const zyn::Vector3 step = zyn::QuaternionRotate(inputs.rotation, {0, -10, 0, 0});
  EXPECT_TRUE(Near({inputs.position.x + step.x, inputs.position.y + step.y, inputs.position.z + step.z, 0},
                   {100, 200, 30, 0}));
  rig.sc->currentState = kept;
}

TEST_F(AttachPointTarget, AirAttachTargetPlacesHerEndPose) {
  test::RecordingAnimTarget inputs;
  zyn::ScopedService<zyn::PlayerAnimationService> use{zyn::PlayerAnimationServiceSlot(), inputs};
  for (const uint8_t align : {uint8_t{1}, uint8_t{0}}) {  // both placements give the same pose
    for (const bool mirrored : {false, true}) {        // and the mirror choice changes nothing
      zyn::PrimAirAttachAnimTarget target({1, 0, 0, 0}, {}, {}, {}, 0, 0, 0, 0, align, rig.sc);
      inputs.position = {};
      target.ApplyToPlayer(nullptr, {40, 50, 60, 0}, {1, 0, 0, 0}, mirrored);
      EXPECT_TRUE(Near(inputs.position, {40, 50, 60, 0})) << int(align) << mirrored;
      EXPECT_TRUE(Near(zyn::QuaternionRotate(inputs.rotation, {0, -1, 0, 0}), {1, 0, 0, 0})) << int(align);
      EXPECT_TRUE(Near(rig.player->endPosition, {40, 50, 60, 0}));
      EXPECT_TRUE(Near(zyn::QuaternionRotate(rig.player->endRotation, {0, -1, 0, 0}), {1, 0, 0, 0}));
    }
  }
  // Without a controller of hers there is no one to place.
  zyn::PrimAirAttachAnimTarget orphan({}, {}, {}, {}, 0, 0, 0, 0, 1, nullptr);
  inputs.position = {};
  orphan.ApplyToPlayer(nullptr, {1, 2, 3, 0}, {1, 0, 0, 0}, false);
  EXPECT_TRUE(Near(inputs.position, {0, 0, 0, 0}));
}

TEST(AttachPointTargetBindings, BoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 33, Role::kEnter), &zyn::AnimTarget_MoveToAttachPoint_Enter);
  EXPECT_EQ(BoundHandler(0, 33, Role::kUpdate), &zyn::AnimTarget_MoveToAttachPoint_Update);
  EXPECT_EQ(BoundHandler(0, 34, Role::kPreEnter), &zyn::AnimTarget_PrepareAttachPoint);
  EXPECT_EQ(BoundHandler(1, 33, Role::kEnter), nullptr);
}

}  // namespace attach_point_target_test
