/*
 * Computes a camera place and view from an owner's attach point, a set of blended values and the
 * player's input, and writes them to the shared `state`. Activate copies the data into the
 * members, and the setters later blend those same members. Each Update advances the blends,
 * applies look input, then runs Position before Orientation, because the view to a target depends
 * on where the camera stands. AdoptState runs the same two steps with zero time to measure the
 * jump from the previous camera. `state` must be set before Update or AdoptState, and Activate
 * must come before AdoptState because it clears the frozen position.
 */
#include "engine/camera/controllers/AnchoredCameraController.h"

#include <cmath>

#include "engine/camera/controllers/AnchoredCameraData.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraInputActions.h"
#include "engine/camera/CameraInputOptions.h"
#include "engine/camera/CameraVectorMath.h"
#include "engine/camera/components/FollowCameraServices.h"
#include "engine/camera/HandOver.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

// Starting values, used as long as no data is loaded; Activate replaces them with the data's own
// tuning.
constexpr float kFollowerFrequency = 30.0f;
constexpr float kFollowerDamping = 4.0f;
constexpr float kLookSpringDamping = 0.9f;
constexpr float kLookSpringFrequency = 30.0f;

}  // namespace

// The frame is captured here as well as in Activate, so CurrentFrame has something to fall back on
// if the owner is gone later. If the owner can't be found now, the identity frame from the member
// initialiser stays.
AnchoredCameraController::AnchoredCameraController(InstanceHandle ownerHandle) : owner(ownerHandle) {
  for (SpringDamper& follower : followers) follower = {0.0f, 0.0f, 0.0f, kFollowerFrequency, kFollowerDamping};
  look.SetSprings(kLookSpringDamping, kLookSpringFrequency, 1.0f, 0.0f);
  look.Clear();
  if (const Instance* instance = GetInstance(owner)) {
    const InstanceAngles angles = GetInstanceAngles(*instance);
    captured = {angles.yaw, angles.pitch, angles.roll, instance->GetRotationQuaternion()};
  }
}

// Keeps a pointer into the caller's data instead of a copy, so the data must outlive the
// controller. The values themselves are read in Activate.
AnchoredCameraController::AnchoredCameraController(InstanceHandle ownerHandle, const CameraDataHeader* data)
    : AnchoredCameraController(ownerHandle) {
  if (data != nullptr) data_ = reinterpret_cast<const AnchoredCameraData*>(data->KindBlock());
}

// Matches by the address of the kind block, so two data sets with equal contents still count as
// different. The kind is checked before the cast because the block's layout depends on it.
bool AnchoredCameraController::UsesCameraData(const CameraDataRef& ref) const {
  return data_ != nullptr && ref.data != nullptr && ref.data->kind == kCameraKindAnchored &&
         reinterpret_cast<const AnchoredCameraData*>(ref.data->KindBlock()) == data_;
}

bool AnchoredCameraController::Activate() {
  if (data_ == nullptr) return true;
  const Instance* instance = GetInstance(owner);
  // The world frame is identity, which makes right, forward and up the world's X, Y and Z. If the
  // owner is missing, the frame captured earlier is kept.
  if (data_->worldFrame != 0) {
    captured = {0.0f, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}};
  } else if (instance != nullptr) {
    const InstanceAngles angles = GetInstanceAngles(*instance);
    captured = {angles.yaw, angles.pitch, angles.roll, instance->GetRotationQuaternion()};
  }
  // Lets the next Position call store a new place; otherwise a freezing camera would stay where
  // its last activation put it.
  frozenStored = false;
  anchorId = data_->anchorId;
  // Changes the tuning only. The smoothed point keeps its value and speed until resetFollowers
  // places it anew.
  for (SpringDamper& follower : followers) {
    follower.frequency = data_->lookAtFrequency;
    follower.damping = data_->lookAtDamping;
  }
  // The forward part stays zero because the distance along forward is held in `distance`.
  cameraOffset.SetBoth({data_->lateral, 0.0f, data_->height, 0.0f});
  yaw = BlendedAngle::At(data_->yaw * cam::kDegreesToRadians);
  pitch.SetBoth(data_->pitch * cam::kDegreesToRadians);
  roll.SetBoth(data_->roll * cam::kDegreesToRadians);
  fieldOfView.SetBoth(data_->fieldOfView * cam::kDegreesToRadians);
  distance.SetBoth(data_->distance);
  look.SetSprings(data_->springDamping, data_->springFrequency, data_->springMass, data_->springMaxSpeed);
  look.autoReturnMode = data_->autoReturnMode;
  look.returnBySpring = data_->returnBySpring != 0;
  look.autoReturnDelay = data_->autoReturnDelay;
  look.autoReturnTime = data_->autoReturnTime;
  look.autoReturnCurve = data_->autoReturnCurve;
  // Each switch becomes a factor of 1 or 0 on its input, so a disabled input gives a step of 0,
  // which never passes the threshold.
  const uint8_t* enables = data_->inputEnables;  // dolly, lateral, height, pitch, yaw, zoom
  dollyEnable = enables[0] != 0 ? 1.0f : 0.0f;
  lateralEnable = enables[1] != 0 ? 1.0f : 0.0f;
  heightEnable = enables[2] != 0 ? 1.0f : 0.0f;
  look.pitchEnable = enables[3] != 0 ? 1.0f : 0.0f;
  look.yawEnable = enables[4] != 0 ? 1.0f : 0.0f;
  zoomEnable = enables[5] != 0 ? 1.0f : 0.0f;
  look.yawSign = data_->invertLookYaw != 0 ? -1.0f : 1.0f;
  look.pitchSign = data_->invertLookPitch != 0 ? -1.0f : 1.0f;
  look.yawSpeed = data_->lookYawSpeed;
  look.pitchSpeed = data_->lookPitchSpeed;
  dollySpeed = data_->dollySpeed;
  zoomSpeed = data_->zoomSpeed;
  lateralSpeed = data_->lateralSpeed;
  heightSpeed = data_->heightSpeed;
  // Angles are in degrees in the data and in radians in the members: a limit of 90 is stored as
  // about 1.571.
  look.pitchMax = data_->lookPitchMaximum * cam::kDegreesToRadians;
  look.pitchMin = data_->lookPitchMinimum * cam::kDegreesToRadians;
  look.yawMax = data_->lookYawMaximum * cam::kDegreesToRadians;
  look.yawMin = data_->lookYawMinimum * cam::kDegreesToRadians;
  distanceMaximum = data_->distanceMaximum;
  distanceMinimum = data_->distanceMinimum;
  fieldOfViewMaximum = data_->fieldOfViewMaximum * cam::kDegreesToRadians;
  fieldOfViewMinimum = data_->fieldOfViewMinimum * cam::kDegreesToRadians;
  lateralMaximum = data_->lateralMaximum;
  lateralMinimum = data_->lateralMinimum;
  heightMaximum = data_->heightMaximum;
  heightMinimum = data_->heightMinimum;
  return true;
}

// With keepPreviousPosition the frozen place is the one AdoptState took from the previous camera.
// If AdoptState has not run, it is the first place Position stores.
bool AnchoredCameraController::Freezes() const {
  return data_ != nullptr && (data_->freezeAfterFirstFrame != 0 || data_->keepPreviousPosition != 0);
}

AnchoredCameraController::Frame AnchoredCameraController::CurrentFrame() const {
  const Instance* instance = GetInstance(owner);
  // When the owner is gone this returns the frame from construction or activation, not the owner's
  // last one.
  if ((data_ != nullptr && (data_->frameAtActivation != 0 || data_->worldFrame != 0)) || instance == nullptr) {
    return captured;
  }
  const InstanceAngles angles = GetInstanceAngles(*instance);
  return {angles.yaw, angles.pitch, angles.roll, instance->GetRotationQuaternion()};
}

Vector3 AnchoredCameraController::Position(float dt, bool store) {
  const Vector3 anchor = GetInstanceAttachPoint(GetInstance(owner), anchorId);
  // Returns before any input is read, so shifting, raising and dollying do nothing while the place
  // is frozen.
  if (Freezes() && frozenStored) return frozenPosition;
  const Frame frame = CurrentFrame();
  const Vector3 right = cam::AxisOf(frame.rotation, 1.0f, 0.0f, 0.0f);
  const Vector3 forward = cam::AxisOf(frame.rotation, 0.0f, 1.0f, 0.0f);
  const Vector3 up = cam::AxisOf(frame.rotation, 0.0f, 0.0f, 1.0f);
  Vector4 offset = cameraOffset.GetValue();
  // The threshold applies to the step of this call, after speed and dt. With speed 10 and dt 0.02,
  // an action of 1 gives 0.2 and moves the camera, while 0.4 gives 0.08 and is ignored. With dt 0
  // no input can act.
  const float al = CameraAction(input, kActionLateral) * lateralEnable * lateralSpeed * dt;
  const float ah = CameraAction(input, kActionHeight) * heightEnable * heightSpeed * dt;
  const float k = (CameraAction(input, kActionDollyOut) - CameraAction(input, kActionDollyIn)) * dollyEnable *
                  dollySpeed * dt;
  const bool lateral = std::fabs(al) > kInputThreshold, height = std::fabs(ah) > kInputThreshold,
             dolly = std::fabs(k) > kInputThreshold;
  // Limits are applied only when input moves the value, so an offset set from data or by SetOffset
  // may lie outside them until then. With a maximum of 300, 295 plus a step of 10 ends at 300.
  if (lateral) offset.x = cam::Clamp(offset.x + al, lateralMinimum, lateralMaximum);
  if (height) offset.z = cam::Clamp(offset.z + ah, heightMinimum, heightMaximum);
  if (dolly) distance.SetBoth(cam::Clamp(distance.GetValue() + k, distanceMinimum, distanceMaximum));
  // Written back only on input, so that a blend started by SetOffset runs on undisturbed in the
  // other frames.
  if (lateral || height || dolly) cameraOffset.SetBoth(offset);
  // With an identity frame, the anchor at the origin, lateral 50, distance 300 and height 160, the
  // camera stands at (50, -300, 160).
  const Vector3 position = cam::Add(
      cam::Sub(cam::Add(anchor, cam::Scale(right, offset.x)), cam::Scale(forward, distance.GetValue())),
      cam::Scale(up, offset.z));
  // The first place is stored even if the camera doesn't freeze; Freezes decides whether it is
  // ever returned.
  if (store && !frozenStored) {
    frozenPosition = position;
    frozenStored = true;
  }
  return position;
}

Quaternion AnchoredCameraController::LookAtTarget(const Vector3& position, Instance* target, float dt) {
  const Vector3 g = GetInstanceAttachPoint(target, lookAtTargetId);
  if (cam::Sub(g, position).Length() < kMinimumTargetDistance) return state->orientation;
  Vector3 dir = cam::Sub(g, position);
  dir.NormalizeOrZero();
  // Built from the world's Z, so right stays level. Looking straight up or down makes the cross
  // product zero, and then only the forward part of the offset has an effect.
  Vector3 right = Cross(dir, {0.0f, 0.0f, 1.0f, 0.0f});
  right.NormalizeOrZero();
  Vector3 up = Cross(right, dir);
  up.NormalizeOrZero();
  const Vector4 o = lookAtTargetOffset.GetValue();
  const Vector3 t = cam::Add(cam::Add(cam::Add(g, cam::Scale(right, o.x)), cam::Scale(dir, o.y)), cam::Scale(up, o.z));
  const float axes[3] = {t.x, t.y, t.z};
  float smoothed[3];
  for (int i = 0; i < 3; ++i) {
    SpringDamper& follower = followers[i];
    // Starts the smoothed point on the target at rest, so a change of target doesn't make the view
    // sweep over from the old one.
    if (resetFollowers) follower = {axes[i], 0.0f, 0.0f, follower.frequency, follower.damping};
    // With dt 0, as AdoptState calls it, the point is read without being moved on.
    if (dt > 0.0f) follower.Update(axes[i], dt);
    smoothed[i] = follower.Value();
  }
  return LookAtRotation(position, {smoothed[0], smoothed[1], smoothed[2], 0.0f});
}

Quaternion AnchoredCameraController::Orientation(const Vector3& position, float dt, float* heading) {
  Instance* target = GetInstance(lookAtTarget);
  if (target == nullptr && data_ != nullptr && data_->lookAtOwner != 0) target = GetInstance(owner);
  const Frame frame = CurrentFrame();
  Quaternion view;
  if (target == nullptr) {
    // Without a target the owner's yaw and pitch are added to the camera's own angles and the
    // player's look.
    view = cam::Mul(cam::AboutZ(yaw.GetValue() + frame.yaw + look.yaw.Value()),
                    cam::AboutX(pitch.GetValue() + frame.pitch + look.pitch.Value()));
  } else {
    // The look-at rotation already points in world space, so the frame's yaw and pitch are left
    // out and the camera's own angles turn the view locally, pitch before yaw.
    view = cam::Mul(cam::Mul(LookAtTarget(position, target, dt), cam::AboutX(pitch.GetValue() + look.pitch.Value())),
                    cam::AboutZ(yaw.GetValue() + look.yaw.Value()));
  }
  // Read before the roll is applied, since a roll would change the extracted Z angle.
  Euler e;
  e.FromQuaternion(view);
  *heading = e.z;
  return cam::Mul(view, cam::AboutY(roll.GetValue() + frame.roll));
}

void AnchoredCameraController::MouseLook(float dt) {
  CameraInputServices& mouse = CameraInputServicesSlot().Get();
  const float dx = mouse.AxisValue(kInputAxisMouseX), dy = mouse.AxisValue(kInputAxisMouseY);
  look.mouseActive = dx != 0.0f || dy != 0.0f;
  float mx = dx * look.yawSign * look.yawEnable * look.yawSpeed * dt;
  float my = dy * look.pitchSign * look.pitchEnable * look.pitchSpeed * dt;
  if (IsYawInverted()) mx = -mx;
  if (IsPitchInverted()) my = -my;
  const SmoothedFloat& yawLook = look.yaw;
  // The yaw look is either following a spring or running a blend, and each has its own test for
  // having settled.
  const bool yawSettled = yawLook.following ? yawLook.spring.velocity <= kMouseGateSpeed : yawLook.blend.progress >= 1.0f;
  // Mouse movement that arrives while the look is still moving is dropped, not saved for a later
  // frame.
  if (!look.mouseActive || !yawSettled || look.pitch.IsMoving()) return;
  look.remainingDelay = CameraLookAround::kMouseDelay;
  // Steps from the target, not the current value, so the spring's lag doesn't eat into the
  // movement.
  look.yaw.SpringTo(cam::Clamp(look.yaw.Target() - mx, look.yawMin, look.yawMax));
  look.pitch.SpringTo(cam::Clamp(look.pitch.Target() + my, look.pitchMin, look.pitchMax));
}

void AnchoredCameraController::Update(float dt, CameraShakePlayer* shakes) {
  // Blends advance before input is applied, so input works on this frame's values.
  cameraOffset.Advance(dt);
  fieldOfView.Advance(dt);
  pitch.Advance(dt);
  roll.Advance(dt);
  distance.Advance(dt);
  lookAtTargetOffset.Advance(dt);
  yaw.Advance(dt);
  look.yaw.Step(dt);
  look.pitch.Step(dt);
  look.Stick(input, dt, false);
  MouseLook(dt);
  look.CountDown(dt);

  const Vector3 position = Position(dt, true);
  float heading = 0.0f;
  const Quaternion view = Orientation(position, dt, &heading);
  state->heading = heading;
  float f = fieldOfView.GetValue();
  const float zoom = (CameraAction(input, kActionZoomOut) - CameraAction(input, kActionZoomIn)) * zoomEnable *
                     zoomSpeed * dt;
  if (std::fabs(zoom) > kInputThreshold) {
    // A step of 0.2 widens the view by 0.2 * pi / 8, about 0.079 radians or 4.5 degrees.
    fieldOfView.SetBoth(cam::Clamp(f + zoom * kPi / 8.0f, fieldOfViewMinimum, fieldOfViewMaximum));
    f = fieldOfView.GetValue();
  } else {
    // Limits only the value handed out; the stored blend keeps its own.
    f = cam::Clamp(f, fieldOfViewMinimum, fieldOfViewMaximum);
  }
  // Written after Orientation, which may still need the previous orientation from the state.
  state->position = position;
  state->orientation = view;
  state->fieldOfView = f;
  state->Finalize(allowShake ? shakes : nullptr);
  UpdateOverrides(dt, state);
  // Cleared last, after Orientation has had its chance to see it.
  resetFollowers = false;
}

void AnchoredCameraController::AdoptState(const HandOverOptions* options, HandOverResult* result) {
  // The state still holds the previous camera's result here. Since Position then returns this same
  // place, the reported distance is 0.
  if (data_ != nullptr && data_->keepPreviousPosition != 0) {
    frozenPosition = state->position;
    frozenStored = true;
  }
  look.Clear();
  // Made by kind alone there are no data angles to take: yaw and pitch stay.
  if (data_ != nullptr) {
    yaw = BlendedAngle::At(data_->yaw * cam::kDegreesToRadians);
    pitch.SetBoth(data_->pitch * cam::kDegreesToRadians);
  }
  if (options != nullptr && (options->flags & HandOverOptions::kReseedOverrides) != 0) ResetOverridesFromState();
  if (result == nullptr) return;
  Euler before;
  before.FromQuaternion(state->orientation);
  // Zero time and no store: measuring must neither apply input nor freeze the place.
  const Vector3 position = Position(0.0f, false);
  float heading = 0.0f;
  Euler now;
  now.FromQuaternion(Orientation(position, 0.0f, &heading));
  result->distanceSquared = cam::Sub(state->position, position).LengthSquared();
  // Wrapped so that crossing the half turn reads as a small change: 3.0 minus -3.0 is 6.0,
  // reported as about -0.283.
  result->yawChange = WrapAnglePi(now.z - before.z);
  result->pitchChange = WrapAnglePi(now.x - before.x);
  result->valid = 1;
}

void AnchoredCameraController::ResetToCameraData(float time, int32_t curve, bool, bool, bool keepOverrides) {
  // Made by kind alone there is no data to return to: the values stay as they are.
  if (data_ == nullptr) return;
  lookAtTargetOffset.SetTarget({0.0f, 0.0f, kDefaultTargetHeight, 0.0f}, time, curve);
  // Auto return is switched off, not reloaded from the data; SetFollowParams or Activate turns it
  // on again.
  look.autoReturnMode = 0;
  look.autoReturnDelay = 0.0f;
  look.autoReturnTime = 0.0f;
  look.autoReturnCurve = kBlendEaseInOut;
  look.Clear();
  cameraOffset.SetTarget({data_->lateral, 0.0f, data_->height, 0.0f}, time, curve);
  yaw.SetTarget(data_->yaw * cam::kDegreesToRadians, time, curve);
  pitch.SetTarget(data_->pitch * cam::kDegreesToRadians, time, curve);
  roll.SetTarget(data_->roll * cam::kDegreesToRadians, time, curve);
  fieldOfView.SetTarget(data_->fieldOfView * cam::kDegreesToRadians, time, curve);
  distance.SetTarget(data_->distance, time, curve);
  if (!keepOverrides) ClearOverrides();
}

Vector3 AnchoredCameraController::GetOffset(Vector3* out) const { return *out = cam::Xyz(cameraOffset.GetValue()); }
Vector3 AnchoredCameraController::GetAnchorOffset(Vector3* out) const {
  return *out = cam::Xyz(lookAtTargetOffset.GetValue());
}
// Adds the frame's yaw that SetYawOffset takes off. With a frame yaw of 1.0, setting 1.5 stores
// 0.5, which reads back as 1.5 once the blend is done, if the frame hasn't turned.
float AnchoredCameraController::GetYawOffset() const { return yaw.GetValue() + CurrentFrame().yaw; }
float AnchoredCameraController::GetPitchOffset() const { return pitch.GetValue() + CurrentFrame().pitch; }

void AnchoredCameraController::SetOffset(const Vector3* value, float time, int32_t curve) {
  if (value != nullptr) cameraOffset.SetTarget({value->x, value->y, value->z, 0.0f}, time, curve);
}
void AnchoredCameraController::SetAnchorOffset(const Vector3* value, float time, int32_t curve) {
  if (value != nullptr) lookAtTargetOffset.SetTarget({value->x, value->y, value->z, 0.0f}, time, curve);
}
void AnchoredCameraController::SetYawOffset(float value, float time, int32_t curve) {
  yaw.SetTarget(value - CurrentFrame().yaw, time, curve);
}
void AnchoredCameraController::SetPitchOffset(float value, float time, int32_t curve) {
  pitch.SetTarget(value - CurrentFrame().pitch, time, curve);
}

// Gives the explicitly set target only; when the view falls back on the owner through lookAtOwner,
// this doesn't report it.
Instance* AnchoredCameraController::GetAnchorInstance() const { return GetInstance(lookAtTarget); }

void AnchoredCameraController::SetAnchorInstance(InstanceHandle target) {
  lookAtTarget = target;
  resetFollowers = true;
}

// A new attach point can be far from the old one, so the smoothed point starts afresh here too.
void AnchoredCameraController::SetAnchorBone(int32_t id) {
  lookAtTargetId = id;
  resetFollowers = true;
}

bool AnchoredCameraController::SetAnchorInputEnabled(bool yawOn, bool pitchOn) {
  look.EnableInput(yawOn, pitchOn);
  return true;
}

// Takes radians, as the stored limits are compared with the look yaw directly. The flag tells
// whether the range has any width: -0.5 to 0.5 sets it, two equal limits clear it.
void AnchoredCameraController::SetAnchorLimits(float minimum, float maximum, uint8_t) {
  look.yawMin = minimum;
  look.yawMax = maximum;
  yawLimitsFlag = std::fabs(maximum - minimum) >= 0.001f;
}

void AnchoredCameraController::SetAnchorRange(float minimum, float maximum) {
  look.pitchMin = minimum;
  look.pitchMax = maximum;
}

void AnchoredCameraController::SetFollowParams(int32_t mode, float delay, float time, int32_t curve) {
  look.autoReturnMode = mode;
  look.autoReturnDelay = delay;
  look.autoReturnTime = time;
  look.autoReturnCurve = curve;
}

}  // namespace zyn
