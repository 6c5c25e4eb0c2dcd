// The blend-to-target move: its progress through stage windows (a stage before its first
// mark counts in full, stages of other animations count only before the one playing), by
// frame (less the channel's range), the step that lands exactly on the end, the prepared set
// and the reset.
#include <gtest/gtest.h>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/handlers/BlendToTargetMove.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace blend_to_target_move_test {

using test_activities::ActivityRig;
using test_activities::Near;
using Move = zyn::BlendToTargetMove;

class BlendToTargetMove : public ::testing::Test {
 protected:
  BlendToTargetMove() : move(zyn::GetActivityData(rig.sc)->blendToTarget), layer(rig.p.rig.ownerSide.layers[0]) {
    move.SetInstance(rig.hero);
    // Animation 5's windows 0-10 and 20-30, then animation 6's 0-5 and 5-10: 30 frames.
    move.stages[0] = {1, 5, 0.0f, {0, 10, 20, 30}};
    move.stages[1] = {1, 6, 100.0f, {0, 5, 5, 10}};
    move.totalLength = 30.0f;
  }
  ActivityRig rig;
  Move& move;
  test::RecordingLayer& layer;
};

TEST_F(BlendToTargetMove, ProgressThroughTheStages) {
  struct Case {
    int32_t animation;
    float frame;
    float progress;
  };
  const Case cases[] = {
      {5, -4.0f, 20.0f / 30},   // before its first mark the stage counts in full
      {5, 4.0f, 4.0f / 30},     // inside the first window
      {5, 15.0f, 10.0f / 30},   // between the windows
      {5, 25.0f, 15.0f / 30},   // inside the second
      {5, 40.0f, 20.0f / 30},   // past the last mark; the later stage adds nothing
      {6, 103.0f, 23.0f / 30},  // the earlier stage in full, then 3 into this one (offset 100)
      {9, 3.0f, 1.0f},          // no stage of the playing animation
  };
  for (const Case& c : cases) {
    layer.animation = c.animation;
    layer.frame = c.frame;
    EXPECT_NEAR(move.GetProgress(Move::kByStages), c.progress, 1e-6f) << c.animation << " " << c.frame;
  }
  // A stage that is not present is passed over until one has matched.
  move.stages[0].present = 0;
  layer.animation = 6;
  layer.frame = 103.0f;
  EXPECT_NEAR(move.GetProgress(Move::kByStages), 3.0f / 30, 1e-6f);
  layer.frame = 1500.0f;
  layer.length = 3000.0f;
  EXPECT_FLOAT_EQ(move.GetProgress(Move::kByFrame), 0.5f);
  EXPECT_FLOAT_EQ(move.GetProgress(7), 1.0f);
}

TEST_F(BlendToTargetMove, ByFrameTakesTheChannelRangeOff) {
  layer.frame = 1500.0f;
  layer.length = 3000.0f;
  layer.hasRange = true;
  layer.range[0] = 200.0f;
  layer.range[1] = 800.0f;
  EXPECT_FLOAT_EQ(move.GetProgress(Move::kByFrame), 900.0f / 3000.0f);
  layer.length = 0.0f;  // an animation without frames counts as done
  EXPECT_FLOAT_EQ(move.GetProgress(Move::kByFrame), 1.0f);
}

TEST_F(BlendToTargetMove, StepsAlongAndFinishesOnTheEnd) {
  rig.hero->position = {0, 0, 0, 0};
  const zyn::Vector3 end = {10, 20, 30, 0};
  move.Start({0, 0, 0, 0}, end, {0, -1, 0, 0}, {1, 0, 0, 0});
  ASSERT_EQ(move.active, 1);
  layer.length = 3000.0f;
  layer.frame = 1500.0f;
  move.Step(false);
  EXPECT_TRUE(Near(rig.hero->position, {5, 10, 15, 0}));
  EXPECT_EQ(move.active, 1);
  layer.frame = 3000.0f;  // progress 1: the move finishes itself
  move.Step(false);
  EXPECT_TRUE(Near(rig.hero->position, end));
  EXPECT_NEAR(zyn::WrapAnglePi(rig.hero->rotation.z), zyn::kPi / 2, 1e-4f);
  EXPECT_EQ(move.active, 0);
  EXPECT_EQ(move.stages[0].present, 0);
  EXPECT_EQ(move.stages[1].present, 0);
  // Finishing from the start lands exactly on the end and its facing.
  rig.hero->position = {0, 0, 0, 0};
  layer.frame = 0.0f;
  move.Start({0, 0, 0, 0}, end, {0, -1, 0, 0}, {-1, 0, 0, 0});
  move.Finish();
  EXPECT_TRUE(Near(rig.hero->position, end));
  EXPECT_NEAR(zyn::WrapAnglePi(rig.hero->rotation.z), -zyn::kPi / 2, 1e-4f);
  // Inactive, a step moves nothing.
  move.Step(true);
  EXPECT_TRUE(Near(rig.hero->position, end));
}

TEST_F(BlendToTargetMove, PreparedSetReplacesTheArguments) {
  move.prepared.startPosition = {1, 1, 1, 0};
  move.prepared.endPosition = {2, 2, 2, 0};
  move.prepared.startDirection = {0, -1, 0, 0};
  move.prepared.endDirection = {0, 1, 0, 0};
  move.prepared.blend[0] = 0.25f;
  move.prepared.positionMode = Move::kByStages;
  move.isPrepared = 1;
  move.Start({9, 9, 9, 0}, {8, 8, 8, 0}, {1, 0, 0, 0}, {1, 0, 0, 0});
  EXPECT_TRUE(Near(move.startPosition, {1, 1, 1, 0}));
  EXPECT_TRUE(Near(move.endPosition, {2, 2, 2, 0}));
  EXPECT_FLOAT_EQ(move.blend[0], 0.25f);
  EXPECT_EQ(move.positionMode, Move::kByStages);
  EXPECT_TRUE(Near(zyn::QuaternionRotate(move.endRotation, {0, -1, 0, 0}), {0, 1, 0, 0}));
  // The reset forgets the owner: nothing starts without one.
  move.Reset();
  EXPECT_EQ(move.owner, nullptr);
  EXPECT_FLOAT_EQ(move.prepared.blend[0], Move::kNoBlend);
  EXPECT_FLOAT_EQ(move.blend[1], Move::kNoBlend);
  move.Start({0, 0, 0, 0}, {1, 0, 0, 0}, {0, -1, 0, 0}, {0, -1, 0, 0});
  EXPECT_EQ(move.active, 0);
  move.SetInstance(nullptr);
  EXPECT_EQ(move.owner, nullptr);
}

}  // namespace blend_to_target_move_test
