/*
 * Builds a complete camera state in one step from the data, an instance and the previous state,
 * with no blending, input or smoothing. The place comes first, because the direction to a look-at
 * target is measured from it; roll is added last and the result is finalized. Nothing is kept
 * between calls.
 */
#include "engine/camera/controllers/AnchoredCameraData.h"

#include "engine/camera/CameraGeometry.h"
#include "engine/camera/CameraState.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

// A look-at target nearer than this gives no direction to look along.
constexpr float kMinimumLookDistance = 1.0f;

// The camera's axes: X is right, Y is forward and Z is up, which is why pitch turns about X, yaw
// about Z and roll about Y.
constexpr Vector3 kAxisX = {1.0f, 0.0f, 0.0f, 0.0f};
constexpr Vector3 kAxisY = {0.0f, 1.0f, 0.0f, 0.0f};
constexpr Vector3 kAxisZ = {0.0f, 0.0f, 1.0f, 0.0f};

Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
  Quaternion out;
  QuaternionMultiply(&out, a, b);
  return out;
}

// A turn about Z by yaw, then about the turned X by pitch.
Quaternion YawThenPitch(float yaw, float pitch) {
  return Multiply(Quaternion::FromAxisAngle(kAxisZ, yaw), Quaternion::FromAxisAngle(kAxisX, pitch));
}

}  // namespace

// `instance` must not be null unless the data uses the world frame, since its rotation and angles
// are read directly.
void AnchoredCameraStateFromData(CameraState* out, const AnchoredCameraData& data, Instance* instance,
                                 InstanceHandle lookAtTarget, int32_t lookAtAttachId, const CameraState& previous) {
  const bool worldFrame = data.worldFrame != 0;
  const float pitch = data.pitch * kRadiansPerDegree;
  const float yaw = data.yaw * kRadiansPerDegree;
  const float roll = data.roll * kRadiansPerDegree;

  const Vector3 anchor = GetInstanceAttachPoint(instance, data.anchorId);
  const Quaternion frame = worldFrame ? Quaternion{0.0f, 0.0f, 0.0f, 1.0f} : instance->GetRotationQuaternion();
  const Vector3 right = QuaternionRotate(frame, kAxisX);
  const Vector3 forward = QuaternionRotate(frame, kAxisY);
  const Vector3 up = QuaternionRotate(frame, kAxisZ);
  Vector3 position = {anchor.x + data.lateral * right.x - data.distance * forward.x + data.height * up.x,
                      anchor.y + data.lateral * right.y - data.distance * forward.y + data.height * up.y,
                      anchor.z + data.lateral * right.z - data.distance * forward.z + data.height * up.z, 0.0f};
  // Replaced before the orientation is worked out, so a look-at view is aimed from the kept place.
  if (data.keepPreviousPosition != 0) position = previous.position;

  const InstanceAngles angles = worldFrame ? InstanceAngles{0.0f, 0.0f, 0.0f} : GetInstanceAngles(*instance);
  Instance* lookAt = GetInstance(lookAtTarget);
  if (lookAt == nullptr && data.lookAtOwner != 0) lookAt = instance;

  Quaternion orientation;
  if (lookAt != nullptr) {
    const Vector3 target = GetInstanceAttachPoint(lookAt, lookAtAttachId);
    const Vector3 d = {target.x - position.x, target.y - position.y, target.z - position.z, 0.0f};
    // The data's yaw and pitch multiply on the right, turning the view away from the target in its
    // own axes. If the target is too near, those angles alone give the view.
    orientation = d.Length() > kMinimumLookDistance ? Multiply(LookAtRotation(position, target), YawThenPitch(yaw, pitch))
                                                     : YawThenPitch(yaw, pitch);
  } else {
    orientation = YawThenPitch(angles.yaw + yaw, angles.pitch + pitch);
  }
  // The instance's roll counts even when looking at a target; in the world frame it is zero.
  orientation = Multiply(orientation, Quaternion::FromAxisAngle(kAxisY, angles.roll + roll));

  *out = CameraState();
  out->position = position;
  out->orientation = orientation;
  out->fieldOfView = data.fieldOfView * kRadiansPerDegree;
  out->Finalize(nullptr);
}

}  // namespace zyn
