/*
 * Drives the free camera and the dummy camera one update at a time and reads the result from the
 * CameraState each one writes. For the free camera a scripted set of controls supplies sticks and
 * buttons, and the fixture connects it and the state to the camera before a test begins. Stick and
 * button values last until a test changes them, so a later update in the same test still sees
 * earlier input. The dummy camera needs no controls: its position and field of view are handed to
 * it directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/camera/controllers/DummyCameraController.h"
#include "engine/camera/controllers/FreeCameraController.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/core/math/Scalar.h"

namespace zyn::free_camera_test {

// Sticks and buttons as the test holds them.
class HeldControls final : public PlayerControls {
 public:
  float ActionValue(int32_t) const override { return 0.0f; }
  Vector3 ActionVector(int32_t) const override { return {}; }
  float StickMagnitude(int32_t) const override { return 0.0f; }
  uint8_t ActivityFlags() const override { return 0; }
  bool IsCameraInputBlocked() const override { return false; }
  void SetPad(int32_t, bool) override {}
  int32_t Pad() const override { return 0; }
  void Update() override {}
  bool IsButtonPressed(int32_t button) const override { return pressed.count(button) != 0; }
  bool IsButtonHeld(int32_t button) const override { return held.count(button) != 0; }
  // The index is not checked, so axis codes must lie in 0 to 5.
  float Axis(int32_t axis) const override { return axes[axis]; }

  // Nothing here expires by itself: a button left in this set counts as newly pressed on every
  // update until the test removes it.
  std::set<int32_t> pressed;
  std::set<int32_t> held;
  float axes[6] = {};
};

constexpr float kStep = 1.0f / 30.0f;

// GoogleTest builds a new fixture for each test, so camera, state and controls start from their
// defaults every time.
class FreeCameraTest : public ::testing::Test {
 protected:
  FreeCameraTest() {
    camera.state = &state;
    camera.SetInput(&controls);
  }

  CameraState state;
  HeldControls controls;
  FreeCameraController camera{InstanceHandle{0, 0}};
};

TEST_F(FreeCameraTest, TheYawWrapsPastAHalfTurnAndThePitchStopsAt81Degrees) {
  camera.yaw = 0.99f;
  controls.axes[kAxisRightX] = -1.0f;  // full stick: yaw grows by 0.8 x step
  camera.Update(kStep, nullptr);
  // A yaw of 1 is half a turn. 0.99 + 0.0267 = 1.0167 passes it, and taking off the full turn of 2
  // gives -0.9833.
  EXPECT_NEAR(camera.yaw, 0.99f + 0.8f * kStep - 2.0f, 1e-5f);
  EXPECT_NEAR(state.heading, camera.yaw * kPi, 1e-3f);
  controls.axes[kAxisRightX] = 0.0f;
  controls.axes[kAxisRightY] = -1.0f;  // pitch up
  for (int frame = 0; frame < 100; ++frame) camera.Update(kStep, nullptr);
  EXPECT_FLOAT_EQ(camera.pitch, 0.9f);
  controls.axes[kAxisRightY] = 1.0f;
  // Going from 0.9 to -0.9 is twice the way from the level start, hence twice the frames.
  for (int frame = 0; frame < 200; ++frame) camera.Update(kStep, nullptr);
  EXPECT_FLOAT_EQ(camera.pitch, -0.9f);
  // Inside the dead zone nothing turns.
  controls.axes[kAxisRightY] = 0.05f;
  camera.Update(kStep, nullptr);
  EXPECT_FLOAT_EQ(camera.pitch, -0.9f);
}

TEST_F(FreeCameraTest, TheSticksFlyItAndSpeedModesScaleTheStep) {
  controls.axes[kAxisLeftY] = -1.0f;  // forward at full speed
  camera.Update(kStep, nullptr);
  // The camera starts at the origin facing +Y, so a full stick at 1000 a second gives 33.3 in one
  // step.
  EXPECT_NEAR(state.position.y, 1000.0f * kStep, 1e-2f);
  controls.pressed = {FreeCameraController::kButtonSpeedEighth};
  camera.Update(kStep, nullptr);
  EXPECT_EQ(camera.speedMode, FreeCameraController::kSpeedEighth);
  // The press counts in the same update, before the move: the stick, still forward, adds an eighth
  // of a step, 33.3 + 4.2 = 37.5.
  EXPECT_NEAR(state.position.y, 1000.0f * kStep * 1.125f, 1e-2f);
  controls.pressed = {FreeCameraController::kButtonMenu};  // the depth-of-field menu holds it
  camera.Update(kStep, nullptr);
  EXPECT_EQ(camera.speedMode, FreeCameraController::kDepthOfFieldMenu);
  // The left stick is still fully forward, so an unchanged position shows that the menu takes the
  // stick away from flying.
  EXPECT_NEAR(state.position.y, 1000.0f * kStep * 1.125f, 1e-2f);
}

TEST_F(FreeCameraTest, HoldingBothZoomButtonsZoomsIn) {
  controls.held = {FreeCameraController::kButtonZoomIn, FreeCameraController::kButtonZoomOut};
  for (int frame = 0; frame < 10; ++frame) camera.Update(kStep, nullptr);
  EXPECT_LT(camera.GetFieldOfView(), FreeCameraController::kDefaultFieldOfView);
  // The zoom buttons are let go first, so that no zooming can shift the field of view in the frame
  // that resets it.
  controls.held.clear();
  controls.pressed = {FreeCameraController::kButtonReset};
  camera.Update(kStep, nullptr);
  EXPECT_EQ(camera.GetFieldOfView(), FreeCameraController::kDefaultFieldOfView);
}

TEST_F(FreeCameraTest, AdoptingAStateKeepsItsHeadingAndPitchWhenAsked) {
  FreeCameraController source{InstanceHandle{0, 0}};
  CameraState from;
  source.state = &from;
  source.SetInput(&controls);
  source.yaw = 0.25f;
  source.pitch = -0.5f;
  controls.pressed = {};
  // A step of zero time moves nothing, yet still writes the planted yaw and pitch into the state
  // as an orientation.
  source.Update(0.0f, nullptr);  // no input: builds its orientation
  // The fixture's camera points at this state, so copying the source's result here is what gives
  // AdoptState something to adopt.
  state = from;
  HandOverOptions keep;
  keep.yawMode = HandOverOptions::kKeepOutgoing;
  keep.pitchMode = HandOverOptions::kKeepOutgoing;
  camera.AdoptState(&keep, nullptr);
  EXPECT_NEAR(camera.yaw, 0.25f, 1e-4f);
  EXPECT_NEAR(camera.pitch, -0.5f, 1e-4f);
  camera.yaw = 0.0f;
  camera.AdoptState(&keep, nullptr);
  // Default options do not ask for the outgoing yaw, so the camera's own 0.1 must survive
  // unchanged.
  HandOverOptions own;
  camera.yaw = 0.1f;
  camera.AdoptState(&own, nullptr);
  EXPECT_EQ(camera.yaw, 0.1f);
}

TEST_F(FreeCameraTest, TheDepthOfFieldMenuSelectsWithTheStickAndEditsTheOverride) {
  camera.speedMode = FreeCameraController::kDepthOfFieldMenu;
  controls.axes[kAxisLeftY] = -1.0f;  // up from the first row wraps to the last
  camera.Update(kStep, nullptr);
  // Rows run from 0 to 8, so one step up from 0 lands on 8.
  EXPECT_EQ(camera.menuRow, 8);
  // The stick is still held. Without the wait, a single push would race through the rows at one
  // per frame.
  camera.Update(kStep, nullptr);  // the selection waits five frames
  EXPECT_EQ(camera.menuRow, 8);
  controls.axes[kAxisLeftY] = 0.0f;
  camera.menuRow = 1;
  controls.axes[kAxisLeftX] = -1.0f;  // the value is the stick's negation: enable
  camera.Update(kStep, nullptr);
  EXPECT_EQ(camera.depthOfFieldBlend.target.enable, 1.0f);
  camera.menuRow = 6;  // the target distance, 50 a frame
  // Each edit starts from the blend's current value, not from its target, so that is the value to
  // compare with.
  const float before = camera.depthOfFieldBlend.GetValue().targetDistance;
  camera.Update(kStep, nullptr);
  EXPECT_FLOAT_EQ(camera.depthOfFieldBlend.target.targetDistance, before + 50.0f);
  EXPECT_EQ(state.position.y, 0.0f);  // the menu holds the camera still
}

TEST(DummyCameraTest, ItShowsWhatItIsGivenAndAFieldOfViewOfZeroBlendsBack) {
  DummyCameraController dummy;
  CameraState state;
  dummy.state = &state;
  dummy.position = {1.0f, 2.0f, 3.0f, 0.0f};
  dummy.SetFieldOfView(0.5f, 1.0f, kBlendLinear);
  dummy.Update(0.5f, nullptr);
  EXPECT_EQ(state.position.y, 2.0f);
  // Half of a one second linear blend has passed, so the result is the mean of the default and
  // 0.5.
  EXPECT_NEAR(state.fieldOfView, (CameraState::kDefaultFieldOfView + 0.5f) * 0.5f, 1e-5f);
  EXPECT_EQ(state.focusDistance, DummyCameraController::kDefaultFocusDistance);
  dummy.Update(0.5f, nullptr);
  EXPECT_NEAR(state.fieldOfView, 0.5f, 1e-6f);
  // Zero is not used as an angle: it selects the default again, and with no blend time the next
  // update already shows it.
  dummy.SetFieldOfView(0.0f, 0.0f, kBlendLinear);
  dummy.Update(0.1f, nullptr);
  EXPECT_EQ(state.fieldOfView, CameraState::kDefaultFieldOfView);
  dummy.ShiftOrigin({1.0f, 0.0f, 0.0f, 0.0f});
  // The shift is added to the position: 1 + 1 = 2.
  EXPECT_EQ(dummy.position.x, 2.0f);
}

}  // namespace zyn::free_camera_test
