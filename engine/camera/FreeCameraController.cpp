/*
 * Flies a camera from pad and mouse input. Update reads the buttons into a speed mode, scales the
 * step by it, applies zoom, movement and turning, and writes the result to the shared state. Yaw,
 * pitch and roll are kept as fractions of a turn, and BuildOrientation makes the quaternion from
 * them, so code that changes an angle must call it before the orientation is used.
 */
#include "engine/camera/FreeCameraController.h"

#include <cmath>

#include "engine/camera/CameraPlayers.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/PlayerControls.h"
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
  // With a dead zone of 0.2, an input of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, returned as -0.5.
  // Starting from 0 at the edge avoids a jump; the negated test also turns NaN into 0.
  const float magnitude = std::fabs(value);
  if (!(magnitude > deadZone)) return 0.0f;
  return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}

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
  // The menu button is ignored while either zoom button is held.
  if (in.IsButtonPressed(kButtonMenu) && !in.IsButtonHeld(kButtonZoomOut) && !in.IsButtonHeld(kButtonZoomIn)) {
    speedMode = Toggle(speedMode, kDepthOfFieldMenu);
  }
  // The modes share one field, so pressing a second speed button replaces the first; when several
  // are pressed in one frame, the last test here wins.
  if (in.IsButtonPressed(kButtonSpeedDouble)) speedMode = Toggle(speedMode, kSpeedDouble);
  if (in.IsButtonPressed(kButtonSpeedQuarter)) speedMode = Toggle(speedMode, kSpeedQuarter);
  if (in.IsButtonPressed(kButtonSpeedEighth)) speedMode = Toggle(speedMode, kSpeedEighth);
  // Comes last so that it overrides a mode chosen in the same frame. Position and yaw are kept.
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
  // The ramp grows with the scaled step and stops at 1; letting go of both buttons starts it again
  // from 0.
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
  // The axes come from the orientation of the last build, because Turn runs after Move. Climbing
  // follows the camera's own up axis, so a pitched camera also drifts horizontally.
  const Vector3 right = QuaternionRotate(orientation, free_camera::kRight);
  const Vector3 forward = QuaternionRotate(orientation, free_camera::kForward);
  const Vector3 up = QuaternionRotate(orientation, free_camera::kUp);
  position.x += s * (right.x * strafe + forward.x * advance + up.x * climb);
  position.y += s * (right.y * strafe + forward.y * advance + up.y * climb);
  position.z += s * (right.z * strafe + forward.z * advance + up.z * climb);
}

void FreeCameraController::Turn(float s) {
  CameraPlayers& players = CameraPlayersSlot().Get();
  float yawInput = BeyondDeadZone(input->Axis(kAxisRightX), xDeadZone) + input->Axis(kAxisMouseX);
  // Each inversion flips the sign, so for pitch the player setting and the instance variable
  // cancel out when both are on.
  if (players.IsLookInverted(false)) yawInput = -yawInput;
  float pitchInput = -BeyondDeadZone(input->Axis(kAxisRightY), yDeadZone) + input->Axis(kAxisMouseY);
  if (players.IsLookInverted(true)) pitchInput = -pitchInput;
  if (instance.IsSet() && VariableRef(instance, "freecamera_pitchinvert").GetBool()) pitchInput = -pitchInput;
  float rollInput = 0.0f;
  if (input->IsButtonHeld(kButtonRollLeft)) rollInput = -rollSpeed;
  if (input->IsButtonHeld(kButtonRollRight)) rollInput = rollSpeed;

  yaw -= yawSpeed * yawInput * s;
  // Wrapped into -1 .. 1 half turns: past 180 degrees it continues from -180.
  if (yaw > 1.0f) yaw -= 2.0f;
  // One correction is enough as long as a step stays below a full turn (2.0): 1.05 becomes -0.95,
  // that is 189 degrees becomes -171.
  if (yaw < -1.0f) yaw += 2.0f;
  // A NaN or infinity would otherwise survive every later addition.
  if (!std::isfinite(yaw)) yaw = 0.0f;
  // Pitch counts quarter turns, so a value of 1 is straight up, while yaw counts half turns.
  pitch = ClampFloat(pitch + pitchSpeed * pitchInput * s, -pitchLimit, pitchLimit);
  roll += rollSpeed * rollInput * s;
}

// The product applies roll first, then pitch, then yaw, so yaw stays about the world's Z however
// the camera is tilted. Yaw 0.5 is 90 degrees, pitch 0.5 is 45.
void FreeCameraController::BuildOrientation() {
  const Quaternion aboutZ = Quaternion::FromAxisAngle(free_camera::kUp, yaw * kPi);
  const Quaternion aboutX = Quaternion::FromAxisAngle(free_camera::kRight, pitch * kHalfPi);
  const Quaternion aboutY = Quaternion::FromAxisAngle(free_camera::kForward, roll * kPi);
  Quaternion turned;
  QuaternionMultiply(&turned, aboutZ, aboutX);
  QuaternionMultiply(&orientation, turned, aboutY);
}

void FreeCameraController::Update(float dt, CameraShakePlayer* /*shakes*/) {
  // Advances with the unscaled step, even while input is disabled, so a zoom blend under way still
  // finishes.
  fieldOfView.Advance(dt);
  if (enabled != 0 && input != nullptr) {
    ReadButtons();
    float s = dt;
    if (speedMode == kSpeedDouble) s *= 2.0f;
    if (speedMode == kSpeedQuarter) s *= 0.25f;
    if (speedMode == kSpeedEighth) s *= 0.125f;
    Zoom(s);
    // In the depth of field menu the camera stands still, but zooming still works.
    if (speedMode != kDepthOfFieldMenu) {
      Move(s);
      Turn(s);
      BuildOrientation();
    }
  }
  // Written even without input, so a disabled camera holds its place. Finalize builds the matrices
  // from these fields and has to come after them.
  state->position = position;
  state->orientation = orientation;
  state->fieldOfView = GetFieldOfView();
  Euler angles;
  angles.FromQuaternion(orientation);
  state->heading = angles.z;
  state->Finalize(nullptr);
  UpdateOverrides(dt, state);
}

// Starts from the outgoing camera left in the state, whose transform must already be built. Yaw
// and pitch are taken over only when the options ask for it; field of view is taken over in any
// case and roll is levelled.
void FreeCameraController::AdoptState(const HandOverOptions* options, HandOverResult* /*result*/) {
  // Row 2 of the transform is the camera's forward axis.
  const float* forward = state->transform.m[2];
  // A forward axis of (-1, 0, 0) gives a heading of pi / 2 and a yaw of 0.5. One rising at 45
  // degrees gives a pitch of pi / 4 / pi * 2 = 0.5.
  const float heading = FastAtan2(-forward[0], forward[1]);
  const float lengthXY = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1]);
  const float pitchAngle = FastAtan2(forward[2], lengthXY);
  if (options != nullptr && options->yawMode == HandOverOptions::kKeepOutgoing) yaw = heading / kPi;
  if (options != nullptr && options->pitchMode == HandOverOptions::kKeepOutgoing) pitch = pitchAngle / kPi * 2.0f;
  fieldOfView = BlendedFloat::At(state->fieldOfView);
  roll = 0.0f;
  BuildOrientation();
}

}  // namespace zyn
