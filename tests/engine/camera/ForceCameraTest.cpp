// The force camera: the accumulated pitch saturates, the yaw runs round continuously, small
// accumulated yaws keep the last set yaw, the spring's pull is bounded, and hits along a wall
// within 20 of the last keep the camera still.

#include <cmath>
#include <gtest/gtest.h>

#include "engine/camera/CameraInputActions.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/controllers/ForceCameraController.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tests/support/RayWorld.h"

namespace zyn::force_camera_test {

constexpr float kStep = 1.0f / 30.0f;

class ForceCameraTest : public camera_test::CameraFixture {
 protected:
  ForceCameraTest() {
    camera.state = &state;
    camera.SetInput(&controls);
  }
  // Must stay declared ahead of camera: members are built in declaration order, and camera's
  // initialiser reads this handle.
  Instance& owner = Owner(41);
  camera_test::ScriptedControls controls;
  CameraState state;
  ForceCameraController camera{owner.handle};
};

TEST_F(ForceCameraTest, ThePitchSaturatesAndTheYawRunsRound) {
  camera.Activate();
  controls.values[kActionLookPitch] = 1.0f;
  // 400 frames are about 13 seconds of full stick, long enough to reach the limit and then keep
  // pushing against it.
  for (int frame = 0; frame < 400; ++frame) camera.Update(kStep, nullptr);
  EXPECT_FLOAT_EQ(camera.pitchTurns, ForceCameraController::kPitchLimit);
  EXPECT_NEAR(camera.pitch.GetValue(), 0.8f * kHalfPi, 1e-5f);  // 72 degrees
  controls.values[kActionLookPitch] = -1.0f;
  // Starting from the upper limit, the stick has to cross the whole range before the lower limit
  // can hold it.
  for (int frame = 0; frame < 400; ++frame) camera.Update(kStep, nullptr);
  EXPECT_FLOAT_EQ(camera.pitchTurns, -ForceCameraController::kPitchLimit);

  controls.values[kActionLookPitch] = 0.0f;
  camera.yawTurns = 0.995f;
  controls.values[kActionLookYaw] = -1.0f;  // the accumulator grows by 0.4 x step
  camera.Update(kStep, nullptr);
  // One unit is half a turn, so the range is two units wide: 0.995 + 0.0133 = 1.0083 passes 1 and
  // comes back as -0.9917, the same direction.
  EXPECT_NEAR(camera.yawTurns, 0.995f + 0.4f * kStep - 2.0f, 1e-5f);
  EXPECT_NEAR(camera.yaw.GetValue(), camera.yawTurns * kPi, 1e-4f);
}

TEST_F(ForceCameraTest, EachInputEnableGatesItsOwnAxis) {
  camera.Activate();
  controls.values[kActionLookPitch] = 1.0f;
  controls.values[kActionLookYaw] = 1.0f;
  camera.SetPitchInputEnabled(false);
  camera.Update(kStep, nullptr);
  EXPECT_EQ(camera.pitchTurns, 0.0f) << "pitch off";
  EXPECT_NE(camera.yawTurns, 0.0f) << "yaw still turns";
  camera.SetPitchInputEnabled(true);
  camera.SetYawInputEnabled(false);
  // The yaw stick is still fully over, so an exact match after the update shows that the input was
  // dropped, not merely reduced.
  const float yawTurns = camera.yawTurns;
  camera.Update(kStep, nullptr);
  EXPECT_EQ(camera.yawTurns, yawTurns) << "yaw off";
  EXPECT_NE(camera.pitchTurns, 0.0f) << "pitch turns again";
}

TEST_F(ForceCameraTest, ASmallAccumulatedYawKeepsTheLastSetYaw) {
  // The set yaw and the accumulator are planted to disagree, 1.0 rad against 0.0094, so the result
  // shows which of them the update used.
  camera.yaw = BlendedAngle::At(1.0f);
  camera.yawTurns = 0.003f;  // 0.0094 rad
  camera.Update(kStep, nullptr);
  EXPECT_FLOAT_EQ(camera.yaw.GetValue(), 1.0f);
  // The heading lies half a turn from the yaw. Taking off kPi and wrapping makes the two
  // comparable whichever side of the wrap the heading falls on.
  EXPECT_NEAR(WrapAnglePi(state.heading - kPi), 1.0f, 1e-4f);
}

TEST_F(ForceCameraTest, TheSpringSeatsAtActivationAndPullsWithBoundedAcceleration) {
  camera.Activate();
  // Rest orientation: 400 along +Y from the pivot 200 above the owner.
  EXPECT_NEAR(camera.springPosition.y, 400.0f, 1e-3f);
  EXPECT_NEAR(camera.springPosition.z, 200.0f, 1e-3f);
  // Activation has already put the spring at rest, so the first frame shows the camera in place
  // instead of swinging in.
  camera.Update(kStep, nullptr);
  EXPECT_NEAR(state.position.y, 400.0f, 1e-3f);
  EXPECT_NEAR(state.focusDistance, 400.0f, 1e-3f);
  // Looking at the pivot.
  const Vector3 forward = QuaternionRotate(state.orientation, {0, 1, 0, 0});
  // The camera stands at +Y of the pivot and at the same height of 200, so its view runs straight
  // along -Y.
  EXPECT_NEAR(forward.y, -1.0f, 1e-4f);

  // The gap is so large that stiffness times gap far exceeds the limit. From rest, one step can
  // then add at most kStep times the limit.
  owner.position = {1.0e6f, 0, 0, 0};
  camera.Update(kStep, nullptr);
  EXPECT_NEAR(camera.springVelocity.Length(), kStep * ForceCameraController::kAccelerationLimit, 1e-2f);
  // A small gap pulls by stiffness times the gap.
  owner.position = {0, 0, 0, 0};
  // Rest is at y = 400, so 410 leaves a gap of 10. The velocity is zeroed as well, or the speed
  // left by the long pull would add to the result.
  camera.springPosition = {0, 410, 200, 0};
  camera.springVelocity = {};
  camera.Update(kStep, nullptr);
  EXPECT_NEAR(camera.springVelocity.y, -10.0f * ForceCameraController::kStiffness * kStep, 1e-3f);
}

TEST_F(ForceCameraTest, HitsAlongTheFloorWithin20KeepTheLastHit) {
  ::test::RayWorld rays(1000.0f);
  rays.Settle();
  // At 72 degrees the 400 arm drops about 380, more than the pivot's height of 200, so it must
  // cross the floor.
  camera.pitchTurns = -ForceCameraController::kPitchLimit;  // 72 degrees down into the floor
  camera.Activate();
  camera.Update(kStep, nullptr);
  const Vector3 first = camera.lastHit;
  ASSERT_NEAR(first.z, 0.0f, 1e-2f);
  EXPECT_NEAR(state.position.y, first.y, 1e-3f);
  // The new hit would lie 10 from the stored one, inside the 20, so the stored hit stays exactly
  // as it was.
  owner.position = {10, 0, 0, 0};
  camera.Update(kStep, nullptr);
  EXPECT_EQ(camera.lastHit.x, first.x);
  // The distance is measured from the hit that was kept, not from the owner's last place: 40 is
  // beyond 20, so the new hit replaces it.
  owner.position = {40, 0, 0, 0};
  camera.Update(kStep, nullptr);
  EXPECT_NEAR(camera.lastHit.x, 40.0f, 1e-2f);
  // Turning collision off does not clear the stored hit.
  camera.SetCollisionEnabled(0);
  camera.Update(kStep, nullptr);
  EXPECT_NEAR(camera.lastHit.x, 40.0f, 1e-2f);
}

}  // namespace zyn::force_camera_test
