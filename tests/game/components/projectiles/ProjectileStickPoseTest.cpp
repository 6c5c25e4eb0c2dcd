// The stick pose of a projectile object: what each axis mode turns onto the hit direction,
// where the part's offsets end up, and a hit without part or offset leaving it alone.
#include <gtest/gtest.h>

#include <cmath>

#include "game/components/projectiles/ProjectileStickPose.h"

namespace projectile_stick_pose_test {

using zyn::Vector3;

zyn::Matrix Identity() {
  zyn::Matrix m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

// The stick turn applied to a vector.
Vector3 Turn(const zyn::ProjectileStickPose& pose, const Vector3& v) { return zyn::QuaternionRotate(pose.stick, v); }

struct ModeCase {
  int8_t mode;
  Vector3 turnedOntoUp;  ///< the axis the mode takes onto the hit direction (up)
};

TEST(ProjectileStickPose, EachAxisModeTurnsItsRowOntoTheHitDirection) {
  const ModeCase cases[] = {{0, {1, 0, 0, 0}}, {1, {0, 1, 0, 0}}, {2, {0, 0, 1, 0}},
                            {3, {-1, 0, 0, 0}}, {4, {0, -1, 0, 0}}, {5, {0, 0, -1, 0}}};
  const int16_t offsets[3] = {1, 2, 3};
  const Vector3 stickOffset = {0, 0, 0.5f, 0};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(int{c.mode});
    zyn::ProjectileStickPose pose;
    zyn::RecordStickPose(pose, Identity(), Identity(), {{0, 0, 1, 0}, &stickOffset, offsets, 4}, 2.5f, c.mode);
    const Vector3 up = Turn(pose, c.turnedOntoUp);
    EXPECT_NEAR(up.z, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pose.scale[0], 2.5f);
    EXPECT_FLOAT_EQ(pose.scale[2], 1.0f);
    EXPECT_EQ(pose.segment, 4);
    EXPECT_FLOAT_EQ(pose.stuckPoint.x, 1.0f);
    EXPECT_FLOAT_EQ(pose.stuckPoint.z, 3.5f);
  }
}

TEST(ProjectileStickPose, OtherModesKeepTheTurnAndAHitWithoutPartChangesNothing) {
  const int16_t offsets[3] = {0, 0, 0};
  const Vector3 stickOffset = {};
  zyn::ProjectileStickPose pose;
  pose.stick = {0, 0, 0.70710677f, 0.70710677f};
  zyn::RecordStickPose(pose, Identity(), Identity(), {{1, 0, 0, 0}, &stickOffset, offsets, 0}, 1.0f,
                       zyn::kNoStickPose);
  EXPECT_NEAR(pose.stick.z, 0.70710677f, 1e-6f) << "kept, times the identity rotation";
  zyn::ProjectileStickPose untouched;
  zyn::RecordStickPose(untouched, Identity(), Identity(), {{1, 0, 0, 0}, &stickOffset, nullptr, 0}, 3.0f, 0);
  zyn::RecordStickPose(untouched, Identity(), Identity(), {{1, 0, 0, 0}, nullptr, offsets, 0}, 3.0f, 0);
  EXPECT_FLOAT_EQ(untouched.scale[0], 1.0f);
}

}  // namespace projectile_stick_pose_test
