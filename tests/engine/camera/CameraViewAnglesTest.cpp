/*
 * Checks how angle differences wrap, when two camera transforms count as a cut, and how pitch and
 * heading read back from a camera state. CameraAt turns a position and two angles in degrees into
 * a finalized transform, and the cut cases compare such transforms with one fixed earlier camera.
 * The states are finalized before anything is read from them.
 */
#include "engine/camera/CameraViewAngles.h"

#include <gtest/gtest.h>

#include "engine/camera/CameraState.h"
#include "engine/core/math/Scalar.h"

namespace zyn {
namespace camera_view_angles_test {

constexpr float kDegree = 0.017453292f;
constexpr float kFrame = 1.0f / 30.0f;

// A finalized camera at `position` with a heading about Z and a pitch about X (degrees).
Matrix CameraAt(const Vector3& position, float headingDegrees, float pitchDegrees) {
  CameraState state;
  Quaternion heading = Quaternion::FromAxisAngle({0, 0, 1, 0}, headingDegrees * kDegree);
  Quaternion pitch = Quaternion::FromAxisAngle({1, 0, 0, 0}, pitchDegrees * kDegree);
  // Quaternion products do not commute, so the order matters once both angles are non-zero; the
  // cases below set at most one of them.
  QuaternionMultiply(&state.orientation, heading, pitch);
  state.position = position;
  state.Finalize(nullptr);
  return state.transform;
}

TEST(CameraViewAnglesTest, AngleDifferencesWrapTheShortWay) {
  // The plain difference 6.2 is more than pi, so one whole turn of 6.2832 comes off.
  EXPECT_NEAR(WrapAngleDifference(3.1f, -3.1f), 6.2f - kTwoPi, 1e-5f);  // about -0.08
  EXPECT_NEAR(WrapAngleDifference(-3.1f, 3.1f), kTwoPi - 6.2f, 1e-5f);
  EXPECT_NEAR(WrapAngleDifference(1.0f, 0.25f), 0.75f, 1e-6f);
  EXPECT_NEAR(WrapAngleDifference(0.0f, kPi), kPi, 1e-5f);  // (-pi, pi]: pi itself stays
}

TEST(CameraViewAnglesTest, ACutNeedsBothATurnAndAMoveBeyondTheirLimits) {
  const Vector3 here = {0, 0, 0, 0};
  const Vector3 far = {26, 0, 0, 0};
  const Vector3 near = {20, 0, 0, 0};
  const Matrix before = CameraAt(here, 0.0f, 0.0f);
  struct Case {
    float dt;
    Matrix now;
    bool cut;
    const char* what;
  } cases[] = {
      {kFrame, CameraAt(far, 21.0f, 0.0f), true, "turn 21 and move 26"},
      {kFrame, CameraAt(far, 19.0f, 0.0f), false, "turn 19: within the limit"},
      {kFrame, CameraAt(far, 0.0f, 21.0f), true, "a pitch counts as a turn"},
      {kFrame, CameraAt(near, 21.0f, 0.0f), false, "move 20: within the limit"},
      {kFrame, CameraAt(here, 170.0f, 0.0f), false, "turning on the spot"},
      {kFrame, CameraAt({500, 0, 0, 0}, 0.0f, 0.0f), false, "moving without turning"},
      {2 * kFrame, CameraAt(far, 21.0f, 0.0f), false, "a longer step allows more"},
      {0.0f, CameraAt({500, 0, 0, 0}, 170.0f, 0.0f), false, "dt 0 never cuts"},
  };
  // The limits, 20 degrees and 25 units, are for a step of 1/30 s and grow with dt: 21 degrees
  // with 26 units cuts in one frame but not in two.
  for (const Case& c : cases) EXPECT_EQ(IsCameraCut(c.dt, c.now, before, 20.0f, 25.0f), c.cut) << c.what;
  // Headings either side of the half turn are a small turn, not a cut.
  EXPECT_FALSE(IsCameraCut(kFrame, CameraAt(far, 178.0f, 0.0f), CameraAt(here, -178.0f, 0.0f), 20.0f, 25.0f));
}

TEST(CameraViewAnglesTest, PitchAndHeadingReadBackFromTheState) {
  CameraState state;
  state.orientation = Quaternion::FromAxisAngle({1, 0, 0, 0}, 0.3f);  // looking up
  state.Finalize(nullptr);
  EXPECT_NEAR(std::fabs(GetViewPitch(state)), 0.3f, 1e-4f);
  CameraState level;
  level.Finalize(nullptr);
  const float heading = GetViewHeading(level);
  EXPECT_GT(heading, -kPi - 1e-6f);
  EXPECT_LE(heading, kPi);
  level.orientation = Quaternion::FromAxisAngle({0, 0, 1, 0}, 0.5f);
  level.Finalize(nullptr);
  // The magnitude is compared because the test does not fix which way a heading grows; wrapping
  // keeps the result at 0.5 if the two headings lie either side of pi.
  EXPECT_NEAR(std::fabs(WrapAngleDifference(GetViewHeading(level), heading)), 0.5f, 1e-4f);
}

}  // namespace camera_view_angles_test
}  // namespace zyn
