// Where an NPC's animation must end: the look-at and synchronisation targets the animation
// graph reads from the instance's variables, the synchronisation that holds the animation's
// rotation until the body has come within its threshold of the target, and the glide that
// carries the body onto a point over a given time.

#include <algorithm>
#include <cmath>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/locomotion/NpcLocomotion.h"

namespace {

/// Points and velocities this close on every axis count as equal (zero).
constexpr float kSyncEpsilon = 1.0f / 16384.0f;
/// A synchronisation lasts at least one frame and at most one second's.
constexpr float kFewestSyncFrames = 1.0f;
constexpr float kMostSyncFrames = 30.0f;
/// The animated component's expected body velocity is per tick.
constexpr float kTicksPerSecond = 30.0f;
/// Within this distance of the sync point the animated component expects no more motion.
constexpr float kSyncVectorRange = 50.0f;
/// A glide ends level: its frame's up is the world's.
constexpr zyn::Vector3 kGlideUp = {0.0f, 0.0f, 1.0f, 0.0f};

bool NearZero(float x, float y, float z) {
  return std::fabs(x) <= kSyncEpsilon && std::fabs(y) <= kSyncEpsilon && std::fabs(z) <= kSyncEpsilon;
}

float DistanceWithin(const zyn::Vector3& a, const zyn::Vector3& b) {
  const float x = b.x - a.x, y = b.y - a.y, z = b.z - a.z;
  return NearZero(x, y, z) ? 0.0f : std::sqrt(x * x + y * y + z * z);
}

void SetSyncVector(const zyn::Instance& instance, const char* name, const zyn::Vector3& v) {
  zyn::VariableRef::MakeInstanceVariable(instance, name).SetVector(v.x, v.y, v.z);
}

void SetSyncRotation(const zyn::Instance& instance, const char* name, const zyn::Matrix& frame) {
  zyn::Quaternion q;
  zyn::QuaternionFromMatrix(&q, frame);
  zyn::VariableRef::MakeInstanceVariable(instance, name).SetQuaternion(q.x, q.y, q.z, q.w);
}

void SetSyncFloat(const zyn::Instance& instance, const char* name, float value) {
  zyn::VariableRef::MakeInstanceVariable(instance, name).SetFloat(value);
}

void SetSyncBool(const zyn::Instance& instance, const char* name, bool value) {
  zyn::VariableRef::MakeInstanceVariable(instance, name).SetBool(value ? 1 : 0);
}

// The frame that looks along `direction` made level with `up`: right = up x direction, the
// second axis up x right (forward is its negation), up, and the position.
zyn::Matrix LookFrame(const zyn::Vector3& position, const zyn::Vector3& direction, const zyn::Vector3& up) {
  zyn::Vector3 right = zyn::Cross(up, direction);
  if (right.IsNormalizable()) right.Normalize();
  const zyn::Vector3 second = zyn::Cross(up, right);
  zyn::Matrix frame;
  frame.SetRows({right.x, right.y, right.z, 0.0f}, {second.x, second.y, second.z, 0.0f}, {up.x, up.y, up.z, 0.0f},
                {position.x, position.y, position.z, 1.0f});
  return frame;
}

}  // namespace

void NpcLocomotion::SetAnimTarget(const zyn::Vector3& position, const zyn::Matrix& frame, float time) {
  if (instance == nullptr) return;
  SetSyncRotation(*instance, "animtarget_rot", frame);
  SetSyncVector(*instance, "animtarget_pos", position);
  SetSyncFloat(*instance, "animtarget_time", time);
}

void NpcLocomotion::LookAtAnimTarget(const zyn::Vector3& position, const zyn::Vector3& direction, const zyn::Vector3& up,
                                     float time) {
  SetAnimTarget(position, LookFrame(position, direction, up), time);
}

void NpcLocomotion::SetSyncWait(bool waitTranslation, bool waitRotation) {
  if (instance == nullptr) return;
  SetSyncBool(*instance, "sync_anim_wait_trans", waitTranslation);
  SetSyncBool(*instance, "sync_anim_wait_rot", waitRotation);
}

void NpcLocomotion::SetSyncWaitAll(bool wait) {
  if (instance == nullptr) return;
  SetSyncBool(*instance, "sync_anim_wait", wait);
  SetSyncWait(wait, wait);
}

void NpcLocomotion::SetSyncTimeRot(float time) {
  if (instance != nullptr) SetSyncFloat(*instance, "sync_anim_time_rot", time);
}

void NpcLocomotion::SetSyncTimeTrans(float time) {
  if (instance != nullptr) SetSyncFloat(*instance, "sync_anim_time_trans", time);
}

void NpcLocomotion::SetSyncTarget(const zyn::Vector3& position, const zyn::Matrix& frame, float time, bool wait,
                                  bool heightAdjusted) {
  if (instance == nullptr) return;
  SetSyncRotation(*instance, "sync_anim_rot", frame);
  SetSyncVector(*instance, "sync_anim_pos", position);
  SetSyncFloat(*instance, "sync_anim_time", time);
  SetSyncTimeRot(time);
  SetSyncTimeTrans(time);
  SetSyncBool(*instance, "sync_anim_height_adjusted", heightAdjusted);
  SetSyncWaitAll(wait);
}

void NpcLocomotion::LookAtSyncTarget(const zyn::Vector3& position, const zyn::Vector3& direction, const zyn::Vector3& up,
                                     float time, bool wait, bool heightAdjusted) {
  SetSyncTarget(position, LookFrame(position, direction, up), time, wait, heightAdjusted);
}

float NpcLocomotion::SyncTravelFrames(const zyn::Vector3& point) const {
  if (instance == nullptr) return kFewestSyncFrames;
  return std::clamp(GlideTime(velocityHistory.average, instance->position, point), kFewestSyncFrames, kMostSyncFrames);
}

void NpcLocomotion::GlideTo(const zyn::Vector3& point, const zyn::Vector3& lookAt, float seconds) {
  const zyn::Vector3 direction = {lookAt.x - point.x, lookAt.y - point.y, 0.0f, 0.0f};
  LookAtSyncTarget(point, direction, kGlideUp, seconds * kTicksPerSecond, false, false);
}

void NpcLocomotion::BeginSyncAnim(const zyn::Matrix& matrix, float threshold) {
  stepFlags2 |= kSyncAnimActive;
  syncMatrix = matrix;
  syncThreshold = threshold;
  const zyn::Vector3 point = matrix.GetTranslation();
  const float time = SyncTravelFrames(point);
  if (instance != nullptr) {
    if (zyn::AnimatedComponent* animated = zyn::FindAnimatedComponent(*instance)) {
      animated->SetSyncVectors(zyn::MulVectorScalar(velocity, 1.0f / kTicksPerSecond), {});
    }
  }
  SetSyncTarget(point, matrix, time, false, false);
  // The body may still travel; the animation's rotation waits for it.
  SetSyncWait(false, true);
}

void NpcLocomotion::UpdateSyncAnim() {
  if (instance == nullptr) return;
  const zyn::Vector3 point = syncMatrix.GetTranslation();
  const float distance = DistanceWithin(instance->position, point);
  if (syncThreshold > distance) {
    SetSyncWait(false, false);
    SetSyncTimeRot(SyncTravelFrames(point));
  }
  if (distance < kSyncVectorRange) {
    if (zyn::AnimatedComponent* animated = zyn::FindAnimatedComponent(*instance)) animated->SetSyncVectors({}, {});
  }
}
