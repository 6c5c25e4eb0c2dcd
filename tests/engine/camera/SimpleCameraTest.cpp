// The simple camera: per-frame input thresholds, input that cancels blends, collision that
// trusts probes while the distance is settled, recovery at most 240 units a second, world
// yaw against the owner's heading, and the data operations without data.

#include <cmath>
#include <gtest/gtest.h>

#include "engine/camera/framing/CameraAutoTurnTargets.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/CameraInputActions.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/controllers/SimpleCameraController.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tests/support/RayWorld.h"
#include "tools/packer/CameraKindBlockWriters.h"

namespace zyn::simple_camera_test {

constexpr float kStep = 1.0f / 30.0f;
constexpr uint32_t kSimpleId = 0xCA0101;

class SimpleTest : public camera_test::CameraFixture {
 protected:
  // The raised root separates the owner's position from the world origin: the look-at point
  // expected below is 100 + 200 = 300 up.
  SimpleTest() { owner.position = {0, 0, 100, 0}; }
  // The collision flag counts only with data, because it is written into the packed block; a
  // camera without data keeps its built-in settings. State and controls are attached before
  // Activate, and the caller owns the result.
  std::unique_ptr<SimpleCameraController> Camera(bool withData, bool collision = true) {
    std::unique_ptr<SimpleCameraController> camera;
    if (withData) {
      SimpleCameraData block = packer::SimpleBlock();
      block.collision = collision ? 1 : 0;
      packer::CameraDataSource source = Source(kCameraKindSimple);
      source.kindBlock = packer::KindBlockBytes(block);
      camera.reset(static_cast<SimpleCameraController*>(
          CreateCameraControllerFromData(owner.handle, Place(kSimpleId, source))));
    } else {
      camera.reset(static_cast<SimpleCameraController*>(CreateCameraController(owner.handle, kCameraKindSimple)));
    }
    camera->state = &state;
    camera->SetInput(&controls);
    camera->Activate();
    return camera;
  }

  Instance& owner = Owner(61);
  camera_test::ScriptedControls controls;
  CameraState state;
};

TEST_F(SimpleTest, OrbitsThePivotAndLooksAlongTheView) {
  auto camera = Camera(true, false);
  EXPECT_EQ(camera->GetKind(), 1);
  camera->Update(kStep, nullptr);
  const Vector3 lookAt = {0, 0, 300, 0};
  EXPECT_NEAR(Distance(state.position, lookAt), 400.0f, 1e-2f);
  EXPECT_NEAR(state.focusDistance, 400.0f, 1e-2f);
  EXPECT_NEAR(state.fieldOfView, 55.0f * cam::kDegreesToRadians, 1e-5f);
  // The camera rises 20 degrees over the look-at point and looks back down at it.
  EXPECT_NEAR(state.position.z - lookAt.z, 400.0f * std::sin(20.0f * cam::kDegreesToRadians), 0.05f);
  // The view looks along its local +Y, so turning that axis by the orientation must give the
  // direction from the camera back to the look-at point.
  const Vector3 forward = QuaternionRotate(state.orientation, {0, 1, 0, 0});
  Vector3 back = cam::Sub(lookAt, state.position);
  back.NormalizeOrZero();
  EXPECT_NEAR(Dot3(forward, back), 1.0f, 1e-3f);
}

TEST_F(SimpleTest, LateralHeightDollyAndZoomActOnlyAbove0Point1AFrame) {
  struct Case {
    const char* what;
    int32_t action;
    float axis;
    bool acts;
  };
  // Each rate is scaled by the axis and the step before it meets the 0.1 threshold. Lateral moves
  // 10 a second, so a full axis gives 10 / 30 = 0.33 and acts, while a quarter gives 0.083 and is
  // dropped. At this step, dolly and zoom stay below it even at full axis.
  const Case cases[] = {
      {"lateral 1/3 a frame", kActionLateral, 1.0f, true},
      {"lateral 0.083 a frame", kActionLateral, 0.25f, false},
      {"height 1/3 a frame", kActionHeight, 1.0f, true},
      {"height 0.097 a frame", kActionHeight, 0.29f, false},
      {"dolly 0.13 / 30 a frame", kActionDollyOut, 1.0f, false},
      {"zoom 1 / 30 a frame", kActionZoomOut, 1.0f, false},
  };
  // A new camera for each case keeps one input from carrying over into the next; the controls are
  // shared, so the axis is set back to 0 by hand.
  for (const Case& c : cases) {
    auto camera = Camera(true, false);
    camera->Update(kStep, nullptr);
    const Vector3 before = state.position;
    const float fov = state.fieldOfView;
    controls.values[c.action] = c.axis;
    camera->Update(kStep, nullptr);
    controls.values[c.action] = 0.0f;
    // Zoom could show in the field of view alone, so position is not enough to tell whether an
    // input acted.
    const bool moved = Distance(before, state.position) > 1e-3f || state.fieldOfView != fov;
    EXPECT_EQ(moved, c.acts) << c.what;
  }
  // A faster dolly passes the threshold: this frame's camera only, the distance stays.
  auto camera = Camera(true, false);
  // The tuning raises the dolly rate to 30 a second, so one step adds 30 / 30 = 1 and the camera
  // stands at 401, while the stored distance keeps its 400.
  camera->SetInputTuningA(30.0f);
  controls.values[kActionDollyOut] = 1.0f;
  camera->Update(kStep, nullptr);
  EXPECT_NEAR(state.focusDistance, 401.0f, 1e-2f);
  EXPECT_NEAR(camera->distance.Value(), 400.0f, 1e-3f);
}

TEST_F(SimpleTest, ZeroInputLeavesBlendsAndAnyInputCancelsThem) {
  auto camera = Camera(true, false);
  camera->SetYaw(0.0f, 1.0f, kBlendLinear);
  camera->Update(kStep, nullptr);
  // The comparison needs a starting yaw other than 0; otherwise the blend towards 0 would have
  // nothing to cover and would look finished from the start.
  const float running = camera->GetCurrentYaw();
  EXPECT_NE(running, camera->GetYaw());
  camera->Update(kStep, nullptr);
  EXPECT_NE(camera->GetCurrentYaw(), running);  // still blending
  // Look input has no 0.1 threshold like the lateral and height inputs: even this tiny axis ends
  // the one-second blend and makes the current yaw equal its target.
  controls.values[kActionLookYaw] = 0.001f;
  camera->Update(kStep, nullptr);
  EXPECT_EQ(camera->GetCurrentYaw(), camera->GetYaw());  // set at once
  EXPECT_TRUE(camera->yaw.IsFinished());
}

TEST_F(SimpleTest, SettledDistanceTrustsProbesThatSeeTheCamera) {
  ::test::RayWorld rays(2000.0f);
  auto camera = Camera(true);
  camera->Update(kStep, nullptr);
  const Vector3 camera0 = state.position;
  const Vector3 lookAt = {0, 0, 300, 0};
  // A block across the line from the look-at point to the camera, well above the probes' lines.
  const Vector3 middle = cam::Scale(cam::Add(lookAt, camera0), 0.5f);
  rays.AddBox(middle, {20, 20, 20, 0}, nullptr, nullptr);
  rays.Settle();
  // The box cuts the direct line to the camera, yet the position must not move: while the distance
  // is settled, probes that reach the camera are enough to keep it there.
  for (int frame = 0; frame < 5; ++frame) camera->Update(kStep, nullptr);
  EXPECT_NEAR(Distance(state.position, camera0), 0.0f, 1e-2f);
  // With the distance moving, the block pulls the camera in front of it.
  camera->SetDistance(410.0f, 1.0f, kBlendLinear);
  // The blend to 410 lasts a second, so the distance is still moving in both updates and the
  // blocked line now counts. The camera must end up nearer than the box's centre, about 200 out.
  camera->Update(kStep, nullptr);
  camera->Update(kStep, nullptr);
  EXPECT_LT(state.focusDistance, Distance(middle, lookAt));
}

TEST_F(SimpleTest, TheDistanceRecoversAtMost8AFrameAndAThirdOfTheGap) {
  auto camera = Camera(true);
  // Starts the distance at 100, leaving a gap of 300 to the 400 it recovers to.
  camera->distance.follower = {100.0f, 100.0f, 0.0f, 0.0f, 1.0f};
  camera->Update(kStep, nullptr);  // the recovery target is set
  float previous = camera->distance.Value();
  for (int frame = 0; frame < 40; ++frame) {
    camera->Update(kStep, nullptr);
    const float now = camera->distance.Value();
    const float gap = 400.0f - previous;
    // A third of the gap exceeds the cap of 8 until the gap falls below 24. From 300 that takes
    // about 35 frames, so 40 frames cover both the capped part and the easing after it, where a
    // gap of 12 would give a step of 4.
    EXPECT_NEAR(now - previous, std::fmin(SimpleCameraController::kRecoveryRate, gap / 3.0f), 1e-3f) << frame;
    previous = now;
  }
}

/// The player's target the test places; none until it does.
class PlacedTarget final : public CameraAutoTurnTargets {
 public:
  // Without a target the output is left untouched, so callers must check the result before reading
  // it.
  bool FindTarget(const Instance&, Vector3* out) override {
    if (!present) return false;
    *out = position;
    return true;
  }
  bool present = false;
  Vector3 position = {};
};

TEST_F(SimpleTest, AutoTurnPutsThePivotBetweenCameraAndTargetWithinRange) {
  PlacedTarget target;
  // The target is declared before the scope that installs it, so it stays alive for as long as the
  // slot refers to it.
  ScopedService<CameraAutoTurnTargets> useTarget{CameraAutoTurnTargetsSlot(), target};
  // The block is built here because the fixture's helper has no way to switch on auto turn. No
  // controls are attached either, so a change of yaw after SetYaw can come only from the auto
  // turn.
  SimpleCameraData block = packer::SimpleBlock();
  block.collision = 0;
  block.autoTurn = 1;
  block.autoTurnDistance = 500.0f;
  packer::CameraDataSource source = Source(kCameraKindSimple);
  source.kindBlock = packer::KindBlockBytes(block);
  std::unique_ptr<SimpleCameraController> camera(
      static_cast<SimpleCameraController*>(CreateCameraControllerFromData(owner.handle, Place(kSimpleId, source))));
  camera->state = &state;
  camera->Activate();
  camera->SetYaw(1.0f, 0.0f, kBlendLinear);
  camera->Update(kStep, nullptr);
  EXPECT_EQ(camera->GetYaw(), 1.0f);  // no target: left to input
  target.present = true;
  // The target is 1000 away from the owner horizontally, twice the limit of 500, so the yaw stays
  // at 1; the next position, 100 away, is within it.
  target.position = {0, -1000, 100, 0};  // beyond 500
  camera->Update(kStep, nullptr);
  EXPECT_EQ(camera->GetYaw(), 1.0f);
  target.position = {0, -100, 100, 0};  // the pivot lies +Y of it: the yaw that turns +Y there is 0
  camera->Update(kStep, nullptr);
  EXPECT_NEAR(camera->GetYaw(), 0.0f, 1e-5f);
  // The turn's length follows from its angle: 1 radian at 1.571 radians a second takes about 0.64
  // seconds.
  EXPECT_NEAR(camera->yaw.duration, 1.0f / (90.0f * cam::kDegreesToRadians), 1e-3f);  // 1 rad at 90 deg/s
  EXPECT_EQ(camera->yaw.curve, kBlendCubic);
}

TEST_F(SimpleTest, WorldYawIsRelativeToTheOwnersHeading) {
  auto camera = Camera(true, false);
  owner.SetRotation({0, 0, 0.5f, 0});
  // The heading is read back from the instance, so the check does not depend on how the rotation
  // value maps to an angle.
  const float heading = GetInstanceAngles(owner).yaw;
  camera->SetWorldYaw(0.3f, 0.0f, kBlendLinear);
  EXPECT_NEAR(camera->GetWorldYaw(), 0.3f, 1e-4f);
  // The local yaw is the owner's heading plus the world yaw. Their difference can fall a full turn
  // off, so it is wrapped before the comparison.
  EXPECT_NEAR(WrapAnglePi(camera->GetYaw() - heading), 0.3f, 1e-4f);
  camera->Update(kStep, nullptr);
  const int32_t degrees = camera->GetHeadingDegrees();
  // Whole degrees run from 1 to 360, so a caller never gets 0.
  EXPECT_GE(degrees, 1);
  EXPECT_LE(degrees, 360);
}

TEST_F(SimpleTest, WithoutDataTheDataOperationsLeaveTheValues) {
  auto camera = Camera(false);
  camera->SetDistance(650.0f, 0.0f, kBlendLinear);
  camera->SetYaw(1.25f, 0.0f, kBlendLinear);
  camera->SetPitch(0.5f, 0.0f, kBlendLinear);
  // A reset with zero blend time would show at once if it wrote anything, so unchanged values mean
  // that it found no data to apply.
  camera->ResetToCameraData(0.0f, kBlendLinear, false, false, true);
  EXPECT_EQ(camera->GetDistance(), 650.0f);
  EXPECT_EQ(camera->GetYaw(), 1.25f);
  HandOverOptions options;
  options.yawMode = HandOverOptions::kDataDefault;
  options.pitchMode = HandOverOptions::kDataDefault;
  // Both angle modes ask for the data's defaults; lacking data, the hand-over must keep 1.25 and
  // 0.5 and not fall back to 0.
  camera->AdoptState(&options, nullptr);
  EXPECT_EQ(camera->GetYaw(), 1.25f);
  EXPECT_EQ(camera->GetPitch(), 0.5f);
  camera->Update(kStep, nullptr);  // the defaults orbit without data
  EXPECT_TRUE(std::isfinite(state.position.x));
}

}  // namespace zyn::simple_camera_test
