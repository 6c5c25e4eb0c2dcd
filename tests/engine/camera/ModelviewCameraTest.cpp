// The model-view camera: inputs ease in over half a second, the yaw wraps continuously, the
// hold button stops input but not blends, the reset button snaps to the data, and without
// data the reset and the data hand-over modes leave the values as they are.

#include <cmath>
#include <gtest/gtest.h>

#include "engine/camera/controllers/CameraControllerFactory.h"
#include "engine/camera/CameraInputActions.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/controllers/ModelviewCameraController.h"
#include "engine/core/math/Scalar.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tools/packer/CameraKindBlockWriters.h"

namespace zyn::modelview_camera_test {

// At 30 frames a second the half-second input easing spans 15 updates, so the 20-frame loops below
// run past its end.
constexpr float kStep = 1.0f / 30.0f;
constexpr uint32_t kModelviewId = 0xCA0102;

class ModelviewTest : public camera_test::CameraFixture {
 protected:
  // With data, the packed block is overridden with a yaw of 30, a pitch of -10 and a distance of
  // 300, then placed as a resource for the factory to build from; without it, the factory gets
  // only the kind. The casts rely on the requested kind matching the class. State and controls are
  // attached before Activate, and the caller owns the camera.
  std::unique_ptr<ModelviewCameraController> Camera(bool withData) {
    std::unique_ptr<ModelviewCameraController> camera;
    if (withData) {
      ModelviewCameraData block = packer::ModelviewBlock();
      block.yaw = 30.0f;
      block.pitch = -10.0f;
      block.distance = 300.0f;
      packer::CameraDataSource source = Source(kCameraKindModelview);
      source.kindBlock = packer::KindBlockBytes(block);
      camera.reset(static_cast<ModelviewCameraController*>(
          CreateCameraControllerFromData(owner.handle, Place(kModelviewId, source))));
    } else {
      camera.reset(static_cast<ModelviewCameraController*>(CreateCameraController(owner.handle, kCameraKindModelview)));
    }
    camera->state = &state;
    camera->SetInput(&controls);
    camera->Activate();
    return camera;
  }

  // Tests hold the camera as a local, so it is destroyed before the owner, controls and state it
  // points to.
  Instance& owner = Owner(51);
  camera_test::ScriptedControls controls;
  CameraState state;
};

TEST_F(ModelviewTest, ActivationReadsTheDataAndTheViewFacesTheCentre) {
  auto camera = Camera(true);
  EXPECT_EQ(camera->GetKind(), 2);
  EXPECT_NEAR(camera->GetYaw(), 30.0f * cam::kDegreesToRadians, 1e-6f);
  EXPECT_NEAR(camera->GetPitch(), -10.0f * cam::kDegreesToRadians, 1e-6f);
  EXPECT_EQ(camera->GetDistance(), 300.0f);
  camera->Update(kStep, nullptr);
  // The centre sits 200 up the orbit's up axis from the owner's root.
  const Vector3 centre = cam::Scale(QuaternionRotate(state.orientation, {0, 0, 1, 0}), 200.0f);
  // The centre is computed without the owner's position, so this holds only while the owner stands
  // at the origin.
  EXPECT_NEAR(Distance(state.position, centre), 300.0f, 1e-2f);
  Vector3 toCentre = cam::Sub(centre, state.position);
  toCentre.NormalizeOrZero();
  const Vector3 forward = QuaternionRotate(state.orientation, {0, 1, 0, 0});
  EXPECT_NEAR(Dot3(forward, toCentre), 1.0f, 1e-4f);
}

TEST_F(ModelviewTest, TheYawWrapsAcrossPiAndTurnsTheShortWay) {
  auto camera = Camera(false);
  // 3.1 lies just under pi. The input adds 0.0133 x pi = 0.0419, giving 3.1419, which wraps to
  // about -3.1413.
  camera->SetYaw(3.1f, 0.0f, kBlendLinear);
  controls.values[kActionModelviewYaw] = -1.0f;  // 0.4 x step = 0.0133 half turns a frame
  camera->Update(kStep, nullptr);
  EXPECT_LE(camera->GetYaw(), kPi);
  EXPECT_GE(camera->GetYaw(), -kPi);
  EXPECT_LT(camera->GetYaw(), 0.0f);  // wrapped
  controls.values[kActionModelviewYaw] = 0.0f;
  for (int frame = 0; frame < 20; ++frame) {
    camera->Update(kStep, nullptr);
    // The target is now near -pi while the blend began at 3.1. The short way crosses pi, where the
    // magnitude stays above 3; a plain interpolation between the two numbers would sweep through
    // 0.
    EXPECT_GT(std::fabs(camera->GetCurrentYaw()), 3.0f) << frame;  // never through 0
  }
}

TEST_F(ModelviewTest, SmallInputsDoNothingAndHoldStopsInputButNotBlends) {
  auto camera = Camera(false);
  controls.values[kActionModelviewPitch] = 0.5f;  // 0.3 x 0.5 x step = 0.005: below 0.01
  camera->Update(kStep, nullptr);
  EXPECT_EQ(camera->GetPitch(), 0.0f);
  controls.values[kActionModelviewPitch] = 1.0f;
  // A full axis over kStep would give 0.3 / 30 = 0.01, right on the threshold, where rounding
  // decides. The longer step gives 0.3 x 0.05 = 0.015, clearly above it.
  camera->Update(0.05f, nullptr);  // 0.015
  const float target = camera->GetPitch();
  EXPECT_NEAR(target, 0.015f * kHalfPi, 1e-6f);
  controls.held.insert(ModelviewCameraController::kButtonHold);
  // The pitch axis is still at 1, so a target that stays put shows that the button masks the
  // input.
  camera->Update(kStep, nullptr);
  EXPECT_EQ(camera->GetPitch(), target);
  EXPECT_GT(camera->GetCurrentPitch(), 0.0f);
  EXPECT_LT(camera->GetCurrentPitch(), target);  // the blend runs on
  for (int frame = 0; frame < 20; ++frame) camera->Update(kStep, nullptr);
  EXPECT_FLOAT_EQ(camera->GetCurrentPitch(), target);
}

TEST_F(ModelviewTest, TheResetButtonSnapsToTheDataAndClearsTheOverrides) {
  auto camera = Camera(true);
  // The two-second blend towards 900 is still running when the button goes down, so reading
  // exactly 300 one update later proves a snap and not a new blend.
  camera->SetDistance(900.0f, 2.0f, kBlendLinear);
  camera->SetOverrideVector(1, 2, 3, 0.0f, kBlendLinear);
  camera->Update(kStep, nullptr);
  controls.held.insert(ModelviewCameraController::kButtonReset);
  camera->Update(kStep, nullptr);
  EXPECT_EQ(camera->distance.GetValue(), 300.0f);
  EXPECT_EQ(camera->overrideVectorBlend.GetValue().w, 0.0f);
}

TEST_F(ModelviewTest, WithoutDataTheResetAndTheDataModesKeepTheValues) {
  auto camera = Camera(false);
  camera->SetDistance(700.0f, 0.0f, kBlendLinear);
  camera->SetYaw(1.0f, 0.0f, kBlendLinear);
  // The values must survive the reset being requested on both updates, not just on the first.
  controls.held.insert(ModelviewCameraController::kButtonReset);  // held every frame
  camera->Update(kStep, nullptr);
  camera->Update(kStep, nullptr);
  EXPECT_EQ(camera->GetDistance(), 700.0f);
  EXPECT_EQ(camera->GetYaw(), 1.0f);
  HandOverOptions options;
  // These modes ask for the data's angles; with no data to read, the yaw of 1 has to stay.
  options.yawMode = HandOverOptions::kDataDefault;
  options.pitchMode = HandOverOptions::kDataDefault;
  camera->AdoptState(&options, nullptr);
  EXPECT_EQ(camera->GetYaw(), 1.0f);
  // Mode 3 takes the options' angles.
  options.yawMode = HandOverOptions::kRelative;
  options.yaw = -0.5f;
  camera->AdoptState(&options, nullptr);
  EXPECT_EQ(camera->GetYaw(), -0.5f);
}

}  // namespace zyn::modelview_camera_test
