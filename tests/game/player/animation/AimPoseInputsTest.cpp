#include <gtest/gtest.h>

#include "engine/core/math/Matrix.h"
#include "game/player/animation/AimPoseBlender.h"

namespace aim_pose_inputs_test {

using zyn::AimBlendInputs;
using zyn::AimPoseBlender;

zyn::Matrix Identity() {
  zyn::Matrix m;
  m.SetIdentity();
  return m;
}

TEST(AimPoseInputsTest, Layout26MapsTheForwardRowToXAndFlipsItOnTheSideOfRowZero) {
  const zyn::Matrix bone = Identity();
  struct Case {
    zyn::Vector3 direction;
    float x, y;
  };
  const Case cases[] = {{{0, 1, 0, 0}, 1.0f, 0.0f},    // along row 1
                        {{0, -1, 0, 0}, 0.0f, 0.0f},   // against it
                        {{1, 0, 0, 0}, -0.5f, 0.0f},   // row 0 ahead: negated
                        {{0, 0, 2, 0}, 0.5f, -1.0f}};  // up, normalised first
  for (const Case& c : cases) {
    const AimBlendInputs in = AimPoseBlender::MapLayout26(bone, c.direction);
    EXPECT_NEAR(in.x, c.x, 1e-3f);
    EXPECT_NEAR(in.y, c.y, 1e-3f);
  }
  const AimBlendInputs none = AimPoseBlender::MapLayout26(bone, {});
  EXPECT_FLOAT_EQ(none.x, 0.5f) << "a zero direction is not normalised";
}

TEST(AimPoseInputsTest, Layout28NegatesTheSideAndUpRows) {
  const AimBlendInputs in = AimPoseBlender::MapLayout28(Identity(), {3, 0, -4, 0});
  EXPECT_NEAR(in.x, -0.6f, 1e-3f);
  EXPECT_NEAR(in.y, 0.8f, 1e-3f);
}

TEST(AimPoseInputsTest, TheReferenceFrameUndoesTheBoneAndTheWorldTurn) {
  // The world turns a quarter about z (x to y) and the bone another quarter: a direction
  // along world -x is +x in the bone's frame.
  zyn::Matrix quarter = Identity();
  quarter.m[0][0] = 0.0f;
  quarter.m[0][1] = 1.0f;
  quarter.m[1][0] = -1.0f;
  quarter.m[1][1] = 0.0f;
  const zyn::Vector3 local = AimPoseBlender::DirectionInReferenceFrame(quarter, quarter, {-1, 0, 0, 0});
  EXPECT_NEAR(local.x, 1.0f, 1e-5f);
  EXPECT_NEAR(local.y, 0.0f, 1e-5f);
  zyn::Matrix flat = Identity();
  flat.m[2][2] = 0.0f;
  const zyn::Vector3 kept = AimPoseBlender::DirectionInReferenceFrame(flat, Identity(), {0, 0, 5, 0});
  EXPECT_FLOAT_EQ(kept.z, 5.0f) << "a singular frame leaves the direction";
}

}  // namespace aim_pose_inputs_test
