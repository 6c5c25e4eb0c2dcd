/*
 * Turns each frame's stick, button and mouse input into a free-flying view and writes it to the
 * controller's state. Update drives it all: the buttons settle the speed mode, the mode scales the
 * time step, the zoom runs, and then either the depth-of-field menu or movement and turning use
 * the left stick. Position and the three angles persist between frames, and the orientation is
 * rebuilt from the angles instead of being accumulated. The state pointer is used without a check,
 * so it must be set before Update or AdoptState runs.
 */
#include "engine/camera/controllers/FreeCameraController.h"

#include <cmath>

#include "engine/camera/components/CameraPlayers.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/components/PlayerControls.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"

namespace zyn {

namespace free_camera {

// The zoom's step per second of held button, scaled.
constexpr float kZoomStep = 0.4f * 0.15f;
constexpr float kZoomBlendTime = 0.15f;
const Vector3 kRight = {1.0f, 0.0f, 0.0f, 0.0f};
const Vector3 kForward = {0.0f, 1.0f, 0.0f, 0.0f};
const Vector3 kUp = {0.0f, 0.0f, 1.0f, 0.0f};

// The part of an axis beyond the dead zone, rescaled to 0..1 (signed).
float BeyondDeadZone(float value, float deadZone) {
  const float magnitude = std::fabs(value);
  // Written as a negated test so that NaN also gives 0. Past the edge the result grows from 0
  // without a jump: with a dead zone of 0.15, 0.575 gives 0.425 / 0.85 = 0.5.
  if (!(magnitude > deadZone)) return 0.0f;
  return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}

// The depth-of-field menu: nine rows, a stick beyond 0.75 selects (then five frames' pause),
// editing beyond 0.05; after 60 frames of a push beyond 0.85 distances move five times as fast.
constexpr int32_t kMenuRows = 9;
constexpr float kMenuSelect = 0.75f;
constexpr int32_t kMenuSelectFrames = 5;
constexpr float kMenuDeadZone = 0.05f;
constexpr float kMenuHardPush = 0.85f;
constexpr int32_t kMenuFastAfter = 60;
constexpr float kMenuFastFactor = 5.0f;
constexpr float kMenuStrengthStep = 10.0f;
constexpr float kMenuDistanceStep = 50.0f;
constexpr float kMenuMaxDistance = 10000.0f;

// Toggles between 0 and mode.
int32_t Toggle(int32_t current, int32_t mode) { return current == mode ? FreeCameraController::kSpeedNormal : mode; }

}  // namespace free_camera

using free_camera::BeyondDeadZone;
using free_camera::kZoomBlendTime;
using free_camera::kZoomStep;
using free_camera::Toggle;

FreeCameraController::FreeCameraController(InstanceHandle owner) : instance(owner) {}

FreeCameraController::FreeCameraController(InstanceHandle owner, const CameraDataHeader* data)
    : instance(owner), data_(data) {}

void FreeCameraController::ReadButtons() {
  const PlayerControls& in = *input;
  // The menu shares speedMode with the speeds, so opening it drops the chosen speed, and pressing
  // a speed button closes it.
  if (in.IsButtonPressed(kButtonMenu) && !in.IsButtonHeld(kButtonZoomOut) && !in.IsButtonHeld(kButtonZoomIn)) {
    speedMode = Toggle(speedMode, kDepthOfFieldMenu);
  }
  if (in.IsButtonPressed(kButtonSpeedDouble)) speedMode = Toggle(speedMode, kSpeedDouble);
  if (in.IsButtonPressed(kButtonSpeedQuarter)) speedMode = Toggle(speedMode, kSpeedQuarter);
  if (in.IsButtonPressed(kButtonSpeedEighth)) speedMode = Toggle(speedMode, kSpeedEighth);
  // Tested last, so a reset wins over a mode button pressed in the same frame. Yaw and position
  // are kept.
  if (in.IsButtonPressed(kButtonReset)) {
    roll = 0.0f;
    pitch = 0.0f;
    fieldOfView = BlendedFloat::At(kDefaultFieldOfView);
    speedMode = kSpeedNormal;
  }
}

void FreeCameraController::Zoom(float s) {
  const bool zoomIn = input->IsButtonHeld(kButtonZoomIn);
  const bool zoomOut = input->IsButtonHeld(kButtonZoomOut);
  if (!zoomIn && !zoomOut) {
    zoomAcceleration = 0.0f;
    return;
  }
  // The ramp grows by the scaled step up to 1: full zoom comes after one second at normal speed,
  // half a second at double. Releasing both buttons restarts it.
  zoomAcceleration = std::fmin(zoomAcceleration + s, 1.0f);
  // Both held: zooming in wins.
  const float step = zoomAcceleration * kZoomStep;
  const float fov = GetFieldOfView() + (zoomIn ? -step : step);
  SetFieldOfView(ClampFloat(fov, kMinFieldOfView, kMaxFieldOfView), kZoomBlendTime, kBlendLinear);
}

void FreeCameraController::Move(float s) {
  const float strafe = BeyondDeadZone(input->Axis(kAxisLeftX), xDeadZone) * moveSpeed;
  const float advance = -BeyondDeadZone(input->Axis(kAxisLeftY), yDeadZone) * moveSpeed;
  float climb = 0.0f;
  if (input->IsButtonHeld(kButtonUp)) {
    climb = verticalSpeed;
  } else if (input->IsButtonHeld(kButtonDown)) {
    climb = -verticalSpeed;
  }
  // Turn runs after Move, so these axes come from the orientation built earlier. Climbing follows
  // the camera's own up axis, not the world's.
  const Vector3 right = QuaternionRotate(orientation, free_camera::kRight);
  const Vector3 forward = QuaternionRotate(orientation, free_camera::kForward);
  const Vector3 up = QuaternionRotate(orientation, free_camera::kUp);
  position.x += s * (right.x * strafe + forward.x * advance + up.x * climb);
  position.y += s * (right.y * strafe + forward.y * advance + up.y * climb);
  position.z += s * (right.z * strafe + forward.z * advance + up.z * climb);
}

void FreeCameraController::Turn(float s) {
  CameraPlayers& players = CameraPlayersSlot().Get();
  // The mouse axis is added after the dead zone, so small mouse movements still count.
  float yawInput = BeyondDeadZone(input->Axis(kAxisRightX), xDeadZone) + input->Axis(kAxisMouseX);
  if (players.IsLookInverted(false)) yawInput = -yawInput;
  float pitchInput = -BeyondDeadZone(input->Axis(kAxisRightY), yDeadZone) + input->Axis(kAxisMouseY);
  if (players.IsLookInverted(true)) pitchInput = -pitchInput;
  // Each inversion flips the sign again, so this variable and the player's inverted look cancel
  // out when both are set.
  if (instance.IsSet() && VariableRef(instance, "freecamera_pitchinvert").GetBool()) pitchInput = -pitchInput;
  float rollInput = 0.0f;
  if (input->IsButtonHeld(kButtonRollLeft)) rollInput = -rollSpeed;
  if (input->IsButtonHeld(kButtonRollRight)) rollInput = rollSpeed;

  yaw -= yawSpeed * yawInput * s;
  // Wrapped into -1 .. 1 half turns: past 180 degrees it continues from -180.
  if (yaw > 1.0f) yaw -= 2.0f;
  if (yaw < -1.0f) yaw += 2.0f;
  // NaN fails both wrap tests and infinity survives them; either would otherwise stay in the
  // accumulated yaw for good.
  if (!std::isfinite(yaw)) yaw = 0.0f;
  pitch = ClampFloat(pitch + pitchSpeed * pitchInput * s, -pitchLimit, pitchLimit);
  roll += rollSpeed * rollInput * s;
}

void FreeCameraController::BuildOrientation() {
  // The factors convert the units to radians: yaw 0.5 is 90 degrees, while pitch 0.5 is 45. The
  // order of the products matters, since quaternion multiplication does not commute.
  const Quaternion aboutZ = Quaternion::FromAxisAngle(free_camera::kUp, yaw * kPi);
  const Quaternion aboutX = Quaternion::FromAxisAngle(free_camera::kRight, pitch * kHalfPi);
  const Quaternion aboutY = Quaternion::FromAxisAngle(free_camera::kForward, roll * kPi);
  Quaternion turned;
  QuaternionMultiply(&turned, aboutZ, aboutX);
  QuaternionMultiply(&orientation, turned, aboutY);
}

void FreeCameraController::Update(float dt, CameraShakePlayer* /*shakes*/) {
  // Advanced outside the input check and with the unscaled dt, so a running blend finishes on time
  // even when the controller is disabled or has no input.
  fieldOfView.Advance(dt);
  if (enabled != 0 && input != nullptr) {
    ReadButtons();
    float s = dt;
    if (speedMode == kSpeedDouble) s *= 2.0f;
    if (speedMode == kSpeedQuarter) s *= 0.25f;
    if (speedMode == kSpeedEighth) s *= 0.125f;
    Zoom(s);
    // The mode was settled by ReadButtons above, so the press that opens the menu already stops
    // the flight in this frame.
    if (speedMode == kDepthOfFieldMenu) {
      RunDepthOfFieldMenu();
    } else {
      Move(s);
      Turn(s);
      BuildOrientation();
    }
  }
  // Written every frame, even without input, so the state keeps showing the camera's last pose.
  state->position = position;
  state->orientation = orientation;
  state->fieldOfView = GetFieldOfView();
  Euler angles;
  angles.FromQuaternion(orientation);
  state->heading = angles.z;
  state->Finalize(nullptr);
  UpdateOverrides(dt, state);
}

void FreeCameraController::RunDepthOfFieldMenu() {
  using namespace free_camera;
  const float y = input->Axis(kAxisLeftY);
  const float x = -input->Axis(kAxisLeftX);
  if (menuWait > 0) {
    --menuWait;
  } else if (y > kMenuSelect || y < -kMenuSelect) {
    // Adding kMenuRows - 1 steps back without a negative remainder: from row 0, (0 + 8) % 9 = 8. A
    // held stick moves the row every sixth frame, after five frames of waiting.
    menuRow = (menuRow + (y > 0.0f ? 1 : kMenuRows - 1)) % kMenuRows;
    menuWait = kMenuSelectFrames;
  }
  // Only a mainly sideways push edits, so choosing a row does not change its value by accident.
  if (!(std::fabs(x) > kMenuDeadZone) || !(std::fabs(x) > std::fabs(y))) return;
  menuPushFrames = std::fabs(x) > kMenuHardPush ? menuPushFrames + 1 : 0;
  const float factor = menuPushFrames > kMenuFastAfter ? kMenuFastFactor : 1.0f;
  if (menuRow == 0) {
    SetFieldOfView(ClampFloat(GetFieldOfView() + x * kZoomBlendTime, kMinFieldOfView, kMaxFieldOfView),
                   kZoomBlendTime, kBlendLinear);
    return;
  }
  DepthOfFieldParams edited = depthOfFieldBlend.GetValue();
  // Listed in the order of rows 4 to 8: row 6 gives index 2, the target distance.
  float* const distances[] = {&edited.nearBlurDistance, &edited.nearDepthOfField, &edited.targetDistance,
                              &edited.farDepthOfField, &edited.farBlurDistance};
  if (menuRow == 1) {
    if (x > kMenuSelect) edited.enable = 1.0f;
    if (x < -kMenuSelect) edited.enable = 0.0f;
  } else if (menuRow <= 3) {
    float& strength = menuRow == 2 ? edited.nearBlurStrength : edited.farBlurStrength;
    strength = ClampFloat(strength + x * kMenuStrengthStep, 0.0f, DepthOfFieldParams::kMaxBlurStrength);
  } else {
    float& distance = *distances[menuRow - 4];
    distance = ClampFloat(distance + x * factor * kMenuDistanceStep, 0.0f, kMenuMaxDistance);
  }
  // The edited record began as a copy of the current values, so the fields of the other rows keep
  // them.
  depthOfFieldBlend.SetTarget(edited, kZoomBlendTime, kBlendLinear);
}

void FreeCameraController::AdoptState(const HandOverOptions* options, HandOverResult* /*result*/) {
  // Row 2 of the transform is the camera's forward axis.
  const float* forward = state->transform.m[2];
  // Yaw 0 looks along +Y and grows towards -X, hence the negated x: a forward axis of (-1, 0, 0)
  // gives a quarter of a circle, stored as yaw 0.5.
  const float heading = FastAtan2(-forward[0], forward[1]);
  const float lengthXY = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1]);
  const float pitchAngle = FastAtan2(forward[2], lengthXY);
  // Without options, or in another mode, the controller's own yaw and pitch stay.
  if (options != nullptr && options->yawMode == HandOverOptions::kKeepOutgoing) yaw = heading / kPi;
  if (options != nullptr && options->pitchMode == HandOverOptions::kKeepOutgoing) pitch = pitchAngle / kPi * 2.0f;
  fieldOfView = BlendedFloat::At(state->fieldOfView);
  roll = 0.0f;
  // Needed here because Update does not rebuild the orientation while disabled, without input or
  // in the menu.
  BuildOrientation();
}

}  // namespace zyn
