// The spline camera: the path serves as look spline without one, the camera's parameter is
// the look parameter while distance and pull stay at 1 or less, timed mode runs 0 to 1 and
// stays, the path's tracks drive the field of view, the slide acts only in front of the
// camera, mouse look moves by the raw deltas, and the data operations without data.

#include <cmath>
#include <gtest/gtest.h>

#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "engine/camera/controllers/SplineCameraController.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/units/CameraSplineWriter.h"

namespace zyn::spline_camera_test {

constexpr float kStep = 1.0f / 30.0f;

class MouseAxes final : public CameraInputServices {
 public:
  bool IsMouseCaptured() override { return true; }
  bool IsPointerCaptured() override { return true; }
  int32_t MainTrackerWord10() override { return 0; }
  float AxisValue(int32_t axis) override { return axis == kInputAxisMouseX ? dx : 0.0f; }
  float RawMouseScale() override { return 0.0f; }
  float LookSensitivity() override { return 1.0f; }
  float MouseSensitivity() override { return 1.0f; }
  bool IsAimLookInverted(bool) override { return false; }
  float dx = 0.0f;
};

class SplineCameraTest : public camera_test::CameraFixture {
 protected:
  SplineCameraTest() {
    packer::CameraSplineSource line;
    line.points = {{{0, 0, 0}, {60, 0, 0}}, {{60, 0, 0}, {60, 0, 0}}};
    line.keys = {{.time = 0.0f, .kind = kCameraTrackFieldOfView, .value = 40.0f},
                 {.time = 1.0f, .kind = kCameraTrackFieldOfView, .value = 80.0f}};
    placed_ = std::make_unique<::test::LowPlacedLayout>(packer::LayOutCameraSplineRecords({line}));
    path.Set(placed_->As<CameraSplineData>(0));
    camera.state = &state;
    camera.SetPathSpline(&path);
    followed.position = {30, 50, 0, 0};
    camera.SetAnchorInstance(followed.handle);
  }
  ~SplineCameraTest() override { path.Release(); }

  std::unique_ptr<::test::LowPlacedLayout> placed_;
  CameraSpline path;
  Instance& owner = Owner(81);
  Instance& followed = Owner(82);
  CameraState state;
  SplineCameraController camera{owner.handle};
};

TEST_F(SplineCameraTest, NeitherModeSitsAtThePathStartLookingAtTheFollowed) {
  EXPECT_EQ(camera.GetKind(), 4);
  camera.Activate();
  camera.Update(kStep, nullptr);
  EXPECT_NEAR(state.position.x, 0.0f, 1e-3f);
  Vector3 toFollowed = cam::Sub(followed.position, state.position);
  toFollowed.NormalizeOrZero();
  EXPECT_NEAR(Dot3(QuaternionRotate(state.orientation, {0, 1, 0, 0}), toFollowed), 1.0f, 1e-3f);
  EXPECT_NEAR(state.fieldOfView, 40.0f * cam::kDegreesToRadians, 1e-5f);  // track 2 at u = 0
}

TEST_F(SplineCameraTest, FollowingWithoutDistanceTakesTheLookParameterOnThePath) {
  camera.StopSplineAt(0);
  camera.Activate();
  camera.Update(kStep, nullptr);
  // The path serves as look spline: the nearest parameter of (30, 50) is 0.5.
  EXPECT_NEAR(camera.cameraParameter.position, 0.5f, 1e-3f);
  EXPECT_NEAR(state.position.x, 30.0f, 1e-2f);
  EXPECT_NEAR(state.fieldOfView, 60.0f * cam::kDegreesToRadians, 1e-3f);
  // A distance along the path moves the camera back along it.
  camera.SetDistance(20.0f, 0.0f, kBlendLinear);
  for (int frame = 0; frame < 60; ++frame) camera.Update(kStep, nullptr);
  EXPECT_NEAR(state.position.x, 10.0f, 0.5f);
}

TEST_F(SplineCameraTest, TimedModeRunsToTheEndAndStays) {
  camera.StartSpline(1.0f, kBlendLinear);
  camera.Activate();
  camera.Update(0.5f, nullptr);
  EXPECT_NEAR(state.position.x, 30.0f, 1e-2f);
  for (int frame = 0; frame < 5; ++frame) camera.Update(0.5f, nullptr);
  EXPECT_NEAR(state.position.x, 60.0f, 1e-3f);
}

TEST_F(SplineCameraTest, TheSlideActsOnlyWhileTheLookAtPointIsInFront) {
  struct Case {
    const char* what;
    float followedTurn;  // the followed instance's rotation about Z
    float cameraTurn;    // where the camera looked the frame before
    float expected;      // the slide offset's target
  };
  const Case cases[] = {
      {"facing the camera, in front", 0.0f, 0.0f, 15.0f},
      {"facing away, in front", 3.1415927f, 0.0f, 0.0f},
      {"facing the camera, behind", 0.0f, 3.1415927f, 0.0f},
  };
  for (const Case& c : cases) {
    SplineCameraController slider{owner.handle};
    slider.state = &state;
    slider.SetPathSpline(&path);
    slider.SetAnchorInstance(followed.handle);
    slider.StopSplineAt(0);
    slider.SetSplineRange(1, 15.0f, 0.0f);
    slider.Activate();
    followed.SetRotation({0, 0, c.followedTurn, 0});
    state.position = {30, 0, 0, 0};
    state.orientation = cam::AboutZ(c.cameraTurn);
    slider.Update(kStep, nullptr);
    EXPECT_EQ(slider.slideOffset.target, c.expected) << c.what;
  }
}

TEST_F(SplineCameraTest, MouseLookMovesByTheRawDelta) {
  MouseAxes mouse;
  ScopedService<CameraInputServices> useMouse{CameraInputServicesSlot(), mouse};
  camera.Activate();
  mouse.dx = 0.25f;
  camera.Update(kStep, nullptr);
  EXPECT_NEAR(camera.look.yaw.Target(), -0.25f, 1e-6f);
  EXPECT_EQ(camera.look.remainingDelay, CameraLookAround::kMouseDelay);
}

TEST_F(SplineCameraTest, WithoutAFollowedInstanceOrDataTheHandOverAndResetChangeNothing) {
  SplineCameraController bare{owner.handle};
  bare.state = &state;
  bare.SetDistance(12.0f, 0.0f, kBlendLinear);
  bare.ResetToCameraData(0.0f, kBlendLinear, false, false, true);
  EXPECT_EQ(bare.alongPath.GetValue(), 12.0f);
  HandOverOptions options;
  HandOverResult result;
  bare.AdoptState(&options, &result);
  EXPECT_EQ(result.valid, 0);
  // With the followed instance the hand-over fills the result.
  camera.StopSplineAt(0);
  camera.AdoptState(&options, &result);
  EXPECT_EQ(result.valid, 1);
  // A spline with no points: the camera stays finite.
  CameraSpline empty;
  bare.SetPathSpline(&empty);
  bare.StopSplineAt(0);
  bare.Update(kStep, nullptr);
  EXPECT_TRUE(std::isfinite(state.position.x));
}

}  // namespace zyn::spline_camera_test
