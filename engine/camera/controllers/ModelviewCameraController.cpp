/*
 * Orbits a camera around an attach point on the owner and turns user input into changes of angle,
 * offset and zoom. Activate copies the data record into the live fields; Update then advances the
 * blends, applies input on top, builds the orbit rotation and writes the resulting view to the
 * shared state. ResetToCameraData returns to the record, while AdoptState starts from the view
 * another controller left in state. Both Update and AdoptState dereference state, so it has to be
 * set before either runs.
 */
#include "engine/camera/controllers/ModelviewCameraController.h"

#include <cmath>

#include "engine/camera/CameraData.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraInputActions.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/HandOver.h"
#include "engine/camera/controllers/ModelviewCameraData.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

// Both limits are compared with a frame's step, after speed and dt are multiplied in, and not with
// the raw input value.
constexpr float kModelviewAngleThreshold = 0.01f;
constexpr float kModelviewOffsetThreshold = 0.1f;

}  // namespace

ModelviewCameraController::ModelviewCameraController(InstanceHandle ownerHandle) : owner(ownerHandle) {}

// The record's kind is not checked here, so the caller must pass one of the model-view kind. data_
// points into the record without owning it, so the record has to outlive the controller.
ModelviewCameraController::ModelviewCameraController(InstanceHandle ownerHandle, const CameraDataHeader* data)
    : owner(ownerHandle) {
  if (data != nullptr) data_ = reinterpret_cast<const ModelviewCameraData*>(data->KindBlock());
}

// Compares addresses, not contents: two records with equal values count as different. The kind is
// tested before the block is read as this type.
bool ModelviewCameraController::UsesCameraData(const CameraDataRef& ref) const {
  return data_ != nullptr && ref.data != nullptr && ref.data->kind == kCameraKindModelview &&
         reinterpret_cast<const ModelviewCameraData*>(ref.data->KindBlock()) == data_;
}

Instance* ModelviewCameraController::GetTargetInstance() const { return GetInstance(owner); }

// Gives the offset being blended towards, not the one in use this frame; out must not be null.
Vector3 ModelviewCameraController::GetOffset(Vector3* out) const {
  const Vector4& t = centreOffset.target;
  return *out = {t.x, t.y, t.z, 0.0f};
}

void ModelviewCameraController::SetOffset(const Vector3* value, float time, int32_t curve) {
  if (value != nullptr) centreOffset.SetTarget({value->x, value->y, value->z, 0.0f}, time, curve);
}

bool ModelviewCameraController::ButtonDown(int32_t button) const {
  return input != nullptr && input->IsButtonHeld(button);
}

// Without data this still succeeds and the member defaults stay in force, such as a distance of
// 400. Angles are degrees in the record and radians in the fields, so 90 is stored as about 1.571.
bool ModelviewCameraController::Activate() {
  if (data_ == nullptr) return true;
  attachPoint = data_->attachPoint;
  yawSign = data_->reverseYaw != 0 ? -1.0f : 1.0f;
  pitchSign = data_->reversePitch != 0 ? -1.0f : 1.0f;
  roll.SetBoth(data_->roll * cam::kDegreesToRadians);
  yaw = BlendedAngle::At(data_->yaw * cam::kDegreesToRadians);
  pitch.SetBoth(data_->pitch * cam::kDegreesToRadians);
  fieldOfView.SetTarget(data_->fieldOfView * cam::kDegreesToRadians, 0.0f, kBlendLinear);
  distance.SetBoth(data_->distance);
  centreOffset.SetBoth({data_->centreOffset[0], data_->centreOffset[1], data_->centreOffset[2], 0.0f});
  offsetYRate = data_->offsetYRate;
  offsetXRate = data_->offsetXRate;
  offsetZRate = data_->offsetZRate;
  pitchSpeed = data_->pitchSpeed;
  yawSpeed = data_->yawSpeed;
  zoomRate = data_->zoomRate;
  return true;
}

// Field of view, input rates and signs are not restored, so a user's zoom survives a reset.
void ModelviewCameraController::ResetToCameraData(float, int32_t, bool keepYaw, bool keepPitch, bool keepOverrides) {
  // Made by kind alone there is nothing to snap to: the values stay as they are.
  if (data_ != nullptr) {
    distance.SetBoth(data_->distance);
    centreOffset.SetBoth({data_->centreOffset[0], data_->centreOffset[1], data_->centreOffset[2], 0.0f});
    roll.SetBoth(data_->roll * cam::kDegreesToRadians);
    if (!keepYaw) yaw = BlendedAngle::At(data_->yaw * cam::kDegreesToRadians);
    if (!keepPitch) pitch.SetBoth(data_->pitch * cam::kDegreesToRadians);
  }
  if (!keepOverrides) ClearOverrides();
}

void ModelviewCameraController::AdoptState(const HandOverOptions* options, HandOverResult*) {
  const Vector4 incoming = {state->position.x, state->position.y, state->position.z, 0.0f};
  previousPosition = {previousPosition.target, incoming, kBlendLinear, 1.0f, 0.0f, 0.0f};
  // Back from the view convention (rows right, -up, forward) to the orbit's (right, forward, up).
  Matrix m = state->transform;
  // Swaps rows 1 and 2 and flips one sign: the old forward row becomes row 1, and the old -up row,
  // negated, becomes up in row 2.
  for (int c = 0; c < 4; ++c) {
    const float second = m.m[1][c];
    m.m[1][c] = m.m[2][c];
    m.m[2][c] = -second;
  }
  const float currentRoll = roll.GetValue();
  if (currentRoll != 0.0f) {
    Matrix unroll;
    unroll.FromQuaternion(cam::AboutY(-currentRoll));
    Matrix rolled;
    MatrixMultiply(&rolled, m, unroll);
    m = rolled;
  }
  Euler e;
  e.FromMatrix(m);
  roll.SetBoth(e.x);
  fieldOfView.SetBoth(state->fieldOfView);
  // Null options select kOwnAngle, which matches none of the tests below, so yaw and pitch stay.
  // It also means options is non-null wherever its angles are read.
  const int32_t yawMode = options != nullptr ? options->yawMode : HandOverOptions::kOwnAngle;
  const int32_t pitchMode = options != nullptr ? options->pitchMode : HandOverOptions::kOwnAngle;
  // Mode 2 reads the data; without data the angle stays.
  if (yawMode == HandOverOptions::kKeepOutgoing) yaw = BlendedAngle::At(e.z);
  if (yawMode == HandOverOptions::kDataDefault && data_ != nullptr) {
    yaw = BlendedAngle::At(data_->yaw * cam::kDegreesToRadians);
  }
  // Relative and world angles are treated alike because the orbit takes just a position from the
  // owner, not its heading.
  if (yawMode == HandOverOptions::kRelative || yawMode == HandOverOptions::kWorld) yaw = BlendedAngle::At(options->yaw);
  if (pitchMode == HandOverOptions::kKeepOutgoing) pitch.SetBoth(e.y);
  if (pitchMode == HandOverOptions::kDataDefault && data_ != nullptr) {
    pitch.SetBoth(data_->pitch * cam::kDegreesToRadians);
  }
  if (pitchMode == HandOverOptions::kRelative || pitchMode == HandOverOptions::kWorld) pitch.SetBoth(options->pitch);
  if (options != nullptr && (options->flags & HandOverOptions::kReseedOverrides) != 0) ResetOverridesFromState();
}

void ModelviewCameraController::Update(float dt, CameraShakePlayer*) {
  // The button is tested as held, so the snap repeats on each frame it stays down. It comes before
  // the input below, which then builds on the restored values.
  if (ButtonDown(kButtonReset)) ResetToCameraData(0.0f, kBlendLinear, false, false, false);
  hold = ButtonDown(kButtonHold) ? 1 : 0;
  distance.Advance(dt);
  centreOffset.Advance(dt);
  fieldOfView.Advance(dt);
  pitch.Advance(dt);
  yaw.Advance(dt);
  roll.Advance(dt);

  const float a = hold != 0 ? 0.0f : yawSpeed * yawSign * dt * CameraAction(input, kActionModelviewYaw);
  if (std::fabs(a) > kModelviewAngleThreshold) {
    // Input adds to the target, not the value in motion, so steps made during a blend accumulate.
    // One correction is enough while the old target lies within half a turn: 3.1 plus 0.1 gives
    // 3.2, which wraps to about -3.083.
    float t = yaw.target - a * kPi;
    if (t > kPi) t -= kTwoPi;
    else if (t < -kPi) t += kTwoPi;
    yaw.SetTarget(t, kInputBlendTime, kBlendCubic);
  }
  const Quaternion qy = cam::AboutZ(yaw.GetValue());
  const float b = hold != 0 ? 0.0f : pitchSpeed * pitchSign * dt * CameraAction(input, kActionModelviewPitch);
  if (std::fabs(b) > kModelviewAngleThreshold) pitch.SetTarget(b * kHalfPi + pitch.target, kInputBlendTime, kBlendCubic);
  const Quaternion qp = cam::AboutX(pitch.GetValue());
  const Quaternion o = cam::Mul(cam::Mul(qy, qp), cam::AboutY(roll.GetValue()));
  Euler yawAngles;
  yawAngles.FromQuaternion(qy);
  state->heading = yawAngles.z + kPi;

  const Vector3 base = GetInstanceAttachPoint(GetInstance(owner), attachPoint);
  Vector4 offset = centreOffset.GetValue();
  if (hold == 0) {
    const float dx = dt * CameraAction(input, kActionModelviewOffsetX) * offsetXRate;
    const float dz = dt * -CameraAction(input, kActionModelviewOffsetZ) * offsetZRate;
    const float dy = dt *
                     (CameraAction(input, kActionModelviewOffsetYPlus) - CameraAction(input, kActionModelviewOffsetYMinus)) *
                     offsetYRate;
    bool moved = false;
    if (std::fabs(dx) > kModelviewOffsetThreshold) offset.x += dx, moved = true;
    if (std::fabs(dy) > kModelviewOffsetThreshold) offset.y += dy, moved = true;
    if (std::fabs(dz) > kModelviewOffsetThreshold) offset.z += dz, moved = true;
    if (moved) centreOffset.SetTarget(offset, kInputBlendTime, kBlendCubic);
    // Reads the blend again because the local copy may already contain the full step; using that
    // would make the centre jump instead of easing.
    offset = centreOffset.GetValue();
  }
  const Vector3 forward = cam::AxisOf(o, 0.0f, 1.0f, 0.0f), right = cam::AxisOf(o, 1.0f, 0.0f, 0.0f), up = cam::AxisOf(o, 0.0f, 0.0f, 1.0f);
  // The camera faces against forward, so x and y are subtracted: positive x moves the centre to
  // the camera's right and positive y moves it away from the camera. All three axes tilt with the
  // orbit.
  const Vector3 centre = cam::Add(
      cam::Sub(cam::Sub(base, cam::Scale(right, offset.x)), cam::Scale(forward, offset.y)), cam::Scale(up, offset.z));
  const Vector3 position = cam::Add(centre, cam::Scale(forward, distance.GetValue()));

  float f = fieldOfView.GetValue();
  const float zoom = hold != 0 ? 0.0f
                               : (CameraAction(input, kActionModelviewZoomOut) - CameraAction(input, kActionModelviewZoomIn)) *
                                     zoomRate * dt;
  // Zoom is not eased: SetBoth changes value and target together. A step of 0.2 widens the field
  // of view by 0.2 * pi / 8, about 0.079 radians.
  if (std::fabs(zoom) > kModelviewOffsetThreshold) {
    f += zoom * kPi / 8.0f;
    fieldOfView.SetBoth(f);
  }

  const Quaternion facing = cam::Mul(o, cam::AboutZ(kPi));
  // These three must be written before Finalize, which derives the transforms from them.
  state->position = position;
  state->orientation = facing;
  state->fieldOfView = f;
  // The transform in the view convention and its rigid inverse.
  state->Finalize(nullptr);
  UpdateOverrides(dt, state);
}

}  // namespace zyn
