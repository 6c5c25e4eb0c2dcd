#include "engine/camera/CameraStack.h"

#include <gtest/gtest.h>

#include "engine/camera/HandOver.h"
#include "tests/engine/camera/CameraFixture.h"

namespace zyn::camera_test {

TEST(HandOverTest, TheTimeFollowsTheModeUnlessALimitMakesItACut) {
  HandOverOptions fixed;
  fixed.time = 0.5f;
  HandOverOptions rated = fixed;
  rated.timeMode = HandOverOptions::kRateLimited;
  rated.angleRate = 1.0f;
  rated.moveRate = 10.0f;
  HandOverOptions limited = fixed;
  limited.maxYawChange = 0.5f;
  limited.maxDistanceSquared = 100.0f;
  HandOverOptions unknown = fixed;
  unknown.timeMode = 7;
  const struct Case {
    const HandOverOptions& options;
    HandOverResult result;
    float seconds;
  } cases[] = {
      {fixed, {}, 0.5f},
      {rated, {}, 0.5f},                           // no valid result: the time alone
      {rated, {400.0f, 2.0f, 0.5f, 1}, 2.0f},      // turning 2 rad at 1 rad/s
      {rated, {2500.0f, 0.1f, 0.0f, 1}, 5.0f},     // moving 50 at 10/s
      {limited, {0.0f, 0.6f, 0.0f, 1}, 0.0f},      // yaw beyond its limit: a cut
      {limited, {101.0f, 0.0f, 0.0f, 1}, 0.0f},    // too far
      {limited, {101.0f, 0.6f, 0.0f, 0}, 0.5f},    // limits only judge a valid result
      {unknown, {}, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ComputeHandOverTime(c.options, c.result), c.seconds);

  const HandOverOptions made = MakeHandOverOptions(0.25f, kBlendEaseIn, true, true, false, true, false);
  EXPECT_EQ(made.yawMode, HandOverOptions::kDataDefault);  // default wins over keep
  EXPECT_EQ(made.pitchMode, HandOverOptions::kKeepOutgoing);
  EXPECT_EQ(made.flags, 0);
  EXPECT_EQ(made.curve, kBlendEaseIn);
}

class CameraStackTest : public ::testing::Test {
 protected:
  RecordingController* Push(int32_t groupId, float time) {
    auto* controller = new RecordingController();
    HandOverOptions options;
    options.time = time;
    HandOverResult result;
    EXPECT_TRUE(stack.Push(CameraStackEntry::Owning(controller, groupId, CameraState()), options, &result));
    return controller;
  }

  CameraStack stack;
};

TEST_F(CameraStackTest, OnlyEntriesOfTheActiveGroupCanBeTheTop) {
  RecordingController* first = Push(7, 0.0f);
  RecordingController* second = Push(9, 0.0f);
  stack.groupId = 7;
  EXPECT_EQ(stack.Top(), first);
  stack.groupId = 9;
  EXPECT_EQ(stack.Top(), second);
  stack.groupId = 0;  // a popped layer: its entries still blend out but none leads
  EXPECT_EQ(stack.Top(), nullptr);
  EXPECT_EQ(stack.Count(), 2u);
  EXPECT_EQ(first->adoptions, 1);  // a push activates and adopts
  EXPECT_EQ(first->state, &stack[0].state);
}

TEST_F(CameraStackTest, APushBlendsInAndTheOlderEntriesGoOnceItReachesFullWeight) {
  Push(1, 0.0f);
  RecordingController* newer = Push(2, 0.5f);
  stack.Update(0.0f);  // a paused frame keeps the entry blending in from 0
  ASSERT_EQ(stack.Count(), 2u);
  EXPECT_EQ(stack[1].weight.GetValue(), 0.0f);
  stack.Update(0.25f);
  EXPECT_EQ(stack.Count(), 2u);
  EXPECT_FLOAT_EQ(stack[1].weight.GetValue(), 0.5f);
  stack.Update(0.25f);
  ASSERT_EQ(stack.Count(), 1u);
  EXPECT_EQ(stack[0].controller, newer);
  EXPECT_EQ(newer->state, &stack[0].state);  // rebound after the move
}

TEST_F(CameraStackTest, APushWithoutAControllerIsRefused) {
  HandOverResult result;
  EXPECT_FALSE(stack.Push(CameraStackEntry::Owning(nullptr, 1, CameraState()), HandOverOptions(), &result));
  EXPECT_TRUE(stack.IsEmpty());
}

TEST_F(CameraStackTest, FadeOutRestartsOnlyTheNewestWhenItWouldTakeLongerAndHurriesTheOthers) {
  Push(1, 0.0f);
  Push(1, 0.0f);
  stack.Update(0.0f);
  ASSERT_EQ(stack.Count(), 1u);
  Push(1, 0.0f);  // the covered one went; two entries at weight 1
  stack.FadeOut(2.0f, kBlendLinear);
  EXPECT_EQ(stack.groupId, 0);
  EXPECT_FLOAT_EQ(stack[0].RemainingTime(), 2.0f);
  EXPECT_FLOAT_EQ(stack[1].RemainingTime(), 2.0f);
  stack.FadeOut(4.0f, kBlendLinear);  // the newest keeps its shorter fade; the older one hurries
  EXPECT_FLOAT_EQ(stack[1].RemainingTime(), 2.0f);
  EXPECT_FLOAT_EQ(stack[0].RemainingTime(), 0.4f);
  stack.FadeOut(1.0f, kBlendLinear);  // a shorter time restarts the newest
  EXPECT_FLOAT_EQ(stack[1].RemainingTime(), 1.0f);
  stack.FadeOut(0.0f, kBlendLinear);  // time 0: gone at once, removed by the next update
  EXPECT_EQ(stack[0].weight.GetValue(), 0.0f);
  stack.Update(0.0f);
  EXPECT_TRUE(stack.IsEmpty());
}

}  // namespace zyn::camera_test
