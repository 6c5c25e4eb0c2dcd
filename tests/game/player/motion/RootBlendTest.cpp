// The root-motion blend's step: it fades in while started and out once stopped, turns the
// bone about (0, 1, 0) by the frame's turn and shifts it sideways toward a limb's goal.
#include "game/player/motion/RootBlend.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test_player {
namespace root_blend_test {

using zyn::Matrix;
using zyn::Quaternion;
using zyn::RootBlend;
using zyn::RootBlendFrame;
using zyn::Vector3;

RootBlendFrame Frame(float frameTime) {
  RootBlendFrame frame;
  frame.frameTime = frameTime;
  frame.bonePosition = {0.0f, 0.0f, 100.0f, 0.0f};
  frame.offset = {0.0f, 0.0f, 10.0f, 0.0f};
  frame.parent.SetIdentity();
  frame.sideAxis = {1.0f, 0.0f, 0.0f, 0.0f};
  return frame;
}

// A blend running at full weight on its second frame.
RootBlend Running() {
  RootBlend blend;
  blend.started = 1;
  blend.blend = 1.0f;
  return blend;
}

TEST(RootBlendTest, ASwitchedOffCorrectionFadesOverFiveUnitsThenAnswersSeven) {
  RootBlend blend;
  blend.blend = 1.0f;
  Matrix out;
  out.SetIdentity();
  int written = 0;
  for (int frame = 0; frame < 6 && blend.Apply(Frame(1.0f), &out) == RootBlend::kWritten; ++frame) ++written;
  EXPECT_LE(written, 5) << "0.2 a frame unit";
  EXPECT_GE(written, 4);
  EXPECT_EQ(blend.blend, 0.0f);
  RootBlend once;
  once.blend = 1.0f;
  EXPECT_EQ(once.Apply(Frame(5.0f), &out), RootBlend::kUnchanged) << "five units at once";
}

TEST(RootBlendTest, TheFirstFrameAfterTheStartTakesThePoseAsItIs) {
  RootBlend blend;
  blend.started = 1;
  blend.firstFrame = 1;
  RootBlendFrame frame = Frame(1.0f);
  frame.inRotation = Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 0.5f);
  Matrix out;
  out.SetIdentity();
  EXPECT_EQ(blend.Apply(frame, &out), RootBlend::kWritten);
  EXPECT_EQ(blend.blend, 0.0f);
  EXPECT_EQ(blend.firstFrame, 0);
  EXPECT_FLOAT_EQ(out.m[3][2], 110.0f);
  Matrix expected;
  expected.FromQuaternion(frame.inRotation);
  EXPECT_NEAR(out.m[0][0], expected.m[0][0], 1e-6f);
  EXPECT_NEAR(out.m[0][1], expected.m[0][1], 1e-6f);
}

TEST(RootBlendTest, TheTurnKeepsOnlyTheHeightItGivesTheOffsetAndIsUsedUp) {
  RootBlend blend = Running();
  blend.weight = 1.5707964f;  // a quarter turn about (0, 1, 0)
  RootBlendFrame frame = Frame(1.0f);
  frame.offset = {0.0f, 0.0f, 10.0f, 0.0f};
  Matrix out;
  out.SetIdentity();
  EXPECT_EQ(blend.Apply(frame, &out), RootBlend::kWritten);
  EXPECT_NEAR(blend.lastOffset.z, 0.0f, 1e-5f) << "the offset turned into the horizontal: its height is gone";
  EXPECT_EQ(blend.lastOffset.x, 0.0f) << "the horizontal part is not taken";
  EXPECT_NEAR(blend.correctedRotation.y, std::sqrt(0.5f), 1e-6f);
  EXPECT_EQ(blend.weight, 0.0f);
  blend.weight = 0.005f;  // too small a turn
  blend.Apply(frame, &out);
  EXPECT_NEAR(blend.correctedRotation.w, 1.0f, 1e-6f);
}

TEST(RootBlendTest, TheSideShiftFollowsTheLimbGoalWithinItsRate) {
  RootBlend blend = Running();
  blend.held = 1;
  blend.sideMode = RootBlend::kSideFirst;
  RootBlendFrame frame = Frame(1.0f);
  const Vector3 goal = {-30.0f, 0.0f, 100.0f, 0.0f};
  frame.sideGoals[0] = &goal;
  frame.sideSpeed = 1.0f;  // f = 1: straight to the goal
  frame.sideBias = 5.0f;
  frame.sideGain = 0.5f;
  frame.sideRate = 4.0f;
  Matrix out;
  out.SetIdentity();
  blend.Apply(frame, &out);
  EXPECT_EQ(blend.side, -4.0f) << "the goal (-30 - 5) x 0.5 is -17.5, reached at 4 a unit";
  EXPECT_EQ(blend.lastOffset.x, -4.0f);
  frame.sideRate = 0.0f;
  blend.Apply(frame, &out);
  EXPECT_EQ(blend.side, -17.5f) << "no rate: no limit";
  EXPECT_EQ(out.m[3][0], -17.5f);

  frame.sideGoals[0] = nullptr;  // the lock went away
  blend.Apply(frame, &out);
  EXPECT_EQ(blend.sideMode, RootBlend::kSideNone);
  EXPECT_EQ(blend.side, 0.0f);
  blend.side = 10.0f;  // no target: a large amount fades by 0.2 a unit
  blend.Apply(frame, &out);
  EXPECT_FLOAT_EQ(blend.side, 8.0f);
  blend.side = 0.5f;  // a small one stops at once
  blend.Apply(frame, &out);
  EXPECT_EQ(blend.side, 0.0f);
}

TEST(RootBlendTest, AtPartWeightThePoseAndTheCorrectionAreMixed) {
  RootBlend blend;
  blend.started = 1;
  blend.blend = 0.3f;  // 0.5 after this step
  blend.weight = 1.5707964f;
  Matrix out;
  out.SetIdentity();
  blend.Apply(Frame(1.0f), &out);
  EXPECT_FLOAT_EQ(blend.blend, 0.5f);
  EXPECT_NEAR(out.m[3][2], 100.0f + 5.0f, 1e-4f) << "half the pose's offset, half the corrected one";
}

}  // namespace root_blend_test
}  // namespace test_player
