// The player's head tracking: her look point, the head's angles, the published variables and
// her head bone's look controller.
#include "game/player/animation/HeadTracking.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/anim/layered/bones/BoneControllerBlend.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/aim/WeaponAim.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/senses/SenseTargetList.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace head_tracking {

constexpr float kDegreesToRadians = 0.017453292f;
// A look-at point this far away or more is ignored.
constexpr float kLookPointRange = 12000.0f;
// The query a look target answers with its look matrix.
constexpr uint32_t kLookMatrixQuery = 11;
// The head's look controller, the layer whose weight takes the head over, and the blend its
// release takes.
constexpr uint8_t kLookKind = kControllerAimRotation;
constexpr uint32_t kTakeoverLayer = 4;
constexpr float kReleaseBlend = 900.0f;

constexpr const char* kHasTarget = "has_headtrack_target";
constexpr const char* kPitch = "headtrack_pitch";
constexpr const char* kYaw = "headtrack_yaw";

float g_sharedBlend = 1.0f;  // main thread only

Vector3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f}; }
Vector3 Row(const Matrix& m, uint32_t r) { return {m.m[r][0], m.m[r][1], m.m[r][2], 0.0f}; }

float Radians(float degrees) { return degrees > 0.0f ? degrees * kDegreesToRadians : degrees; }

Matrix BoneMatrix(const Player& player, uint32_t offset) {
  const TransformComponent* transform = TransformComponent::Of(player.instance);
  if (transform == nullptr) {
    Matrix identity;
    identity.SetIdentity();
    return identity;
  }
  return transform->GetBoneMatrix(player.data.I32(offset));
}

// Her look-at point: near enough, inside her view and with nothing in the way.
bool LookAtPointVisible(const Player& player, const HeadTrackTuning& tuning, const Vector3& head, const Vector3& point) {
  const Vector3& at = player.instance->position;
  const Vector3 away = {point.x - at.x, point.y - at.y, point.z - at.z, 0.0f};
  if (!(away.Length() < kLookPointRange)) return false;
  const Vector3 d = {point.x - head.x, point.y - head.y, point.z - head.z, 0.0f};
  Vector3 flat = {d.x, d.y, 0.0f, 0.0f};
  flat.NormalizeXYOrZero();
  const Vector3 forward = Row(BoneMatrix(player, tuning.bodyBone), 1);
  if (-(flat.x * forward.x + flat.y * forward.y) < Cos(tuning.horizontalHalfAngle)) return false;
  const float length = d.Length();
  if (length == 0.0f || std::fabs(d.z / length) > Sin(tuning.verticalLimit)) return false;
  if (!(length > tuning.clearance)) return false;
  const float back = tuning.clearance / length;
  RayQuery query = {};
  query.start = head;
  query.end = {point.x - d.x * back, point.y - d.y * back, point.z - d.z * back, 0.0f};
  GetCollisionWorld().RayCastQuery(SenseTargetList::kSightMask, &query, player.instance);
  return query.kind == RayQuery::kNothing;
}

bool FindLookPoint(const Player& player, Instance* target, const HeadTrackTuning& tuning, const Vector3& head,
                   Vector3* point) {
  if ((player.flagWord & Player::kFlagLookActive) != 0) {
    *point = player.lookPoint;
    return LookAtPointVisible(player, tuning, head, *point);
  }
  if (target == nullptr) return false;
  const InstanceHandle& headLook = player.graphRecords.headTrack.target;
  if (target->handle.slotIndex == headLook.slotIndex && target->handle.uniqueId == headLook.uniqueId) {
    Matrix marker;
    if (!FindInstanceSegmentMatrix(target, kSegmentKey, static_cast<int16_t>(player.headLookMarker), marker))
      return false;
    *point = Translation(marker);
    return true;
  }
  if (const auto* matrix = reinterpret_cast<const Matrix*>(Instance::Query(target, kLookMatrixQuery))) {
    *point = Translation(*matrix);
    return true;
  }
  // Her weapon aim's held lock on the target gives its aim point.
  WeaponAim* aim = player.combat != nullptr ? &player.combat->aim : nullptr;
  if (aim == nullptr || aim->lockState != WeaponAim::kLockHeld || aim->target.slotIndex != target->handle.slotIndex ||
      aim->target.uniqueId != target->handle.uniqueId)
    return false;
  *point = aim->GetTargetPoint();
  return true;
}

Euler AnglesOf(const Matrix& m) {
  Euler angles;
  angles.FromMatrix(m);
  return angles;
}

}  // namespace head_tracking

using namespace head_tracking;

float& SharedHeadLookBlend() { return g_sharedBlend; }

HeadTrackAngles ComputeHeadTrackAngles(const HeadTrackInput& input, const HeadTrackTuning& tuning,
                                       const HeadTrackOverrides& overrides, float* hysteresis) {
  float neckYaw = input.neckYaw;
  float targetYaw = input.targetYaw;
  float kept = input.headYaw - input.neckYaw;
  if (input.horizontalDistance < *hysteresis + kHeadTrackNearDistance) {
    neckYaw = targetYaw = kept = 0.0f;
    *hysteresis = kHeadTrackHysteresis;
  } else {
    *hysteresis = 0.0f;
  }
  const float yawOverride = Radians(overrides.yawLimit);
  const float lowerOverride = Radians(overrides.lowerPitch);
  const float upperOverride = Radians(overrides.upperPitch);
  float pitch = WrapAnglePi(input.targetPitch - input.neckPitch);
  float yaw = WrapAnglePi(targetYaw - neckYaw);
  if (overrides.yawOffset != 0.0f) yaw -= overrides.yawOffset;
  yaw = std::clamp(yaw, -tuning.yawLimit, tuning.yawLimit);
  if (yawOverride >= 0.0f) yaw = std::clamp(yaw, -yawOverride, yawOverride);
  pitch = std::clamp(pitch, -tuning.pitchLimit, tuning.pitchLimit);
  if (upperOverride >= 0.0f && pitch > upperOverride) pitch = upperOverride;
  if (lowerOverride >= 0.0f && pitch < -lowerOverride) pitch = -lowerOverride;
  return {pitch, yaw, kept};
}

void Player::UpdateHeadTracking(Instance* target) {
  if (instance == nullptr) return;
  const HeadTrackTuning& tuning = headTrackTuning;
  const Matrix headMatrix = BoneMatrix(*this, tuning.headBone);
  const Vector3 head = Translation(headMatrix);
  Vector3 point = {};
  const bool hasTarget = FindLookPoint(*this, target, tuning, head, &point);
  VariableRef::MakeInstanceVariable(*instance, kHasTarget).SetBool(hasTarget ? 1 : 0);

  HeadTrackAngles angles = {0.0f, 0.0f, 0.0f};
  if (hasTarget) {
    const Euler neck = AnglesOf(BoneMatrix(*this, tuning.neckBone));
    const Euler headAngles = AnglesOf(headMatrix);
    const Euler toward = EulerBetweenPoints(head, point);
    const float dx = point.x - instance->position.x, dy = point.y - instance->position.y;
    const HeadTrackInput input = {neck.x, neck.z, headAngles.z, toward.x, toward.z, std::sqrt(dx * dx + dy * dy)};
    angles = ComputeHeadTrackAngles(input, tuning, headTrackOverrides, &headLookHysteresis);
    VariableRef::MakeInstanceVariable(*instance, kPitch).SetFloat(-angles.pitch);
    VariableRef::MakeInstanceVariable(*instance, kYaw).SetFloat(angles.yaw);
  }

  AnimComponent* animation = FindLayeredInstance(*instance);
  const int32_t headIndex = data.I32(tuning.headBone);
  if (animation == nullptr || animation->LayerCount() == 0 || headIndex < 0) return;
  AnimLayer* base = animation->GetLayer(0);
  const uint32_t bone = static_cast<uint32_t>(headIndex);
  if (bone >= base->BoneCount()) return;
  const bool active = IsBoneControllerActive(base, bone, kLookKind);
  if (animation->LayerCount() > kTakeoverLayer && animation->GetLayer(kTakeoverLayer)->weight > 0.0f) {
    if (active) ReleaseBoneController(base, bone, kLookKind, kReleaseBlend);
    return;
  }
  if (!hasTarget || (base->activeControllers == 0 && base->idleControllers == 0)) return;
  float& blend = g_sharedBlend;
  if (!active) {
    EnableBoneController(base, bone, kLookKind);
    blend = static_cast<float>(tuning.blendTime);
  } else if (blend > 1.0f) {
    blend = std::max(blend - GetShellNeighbour().FrameTime(), 1.0f);
  }
  if (std::fabs(WrapAnglePi(angles.yaw - angles.keptRelativeYaw)) > tuning.largeYaw &&
      static_cast<float>(tuning.blendTime) > blend) {
    blend = static_cast<float>(tuning.blendTime);
  }
  BlendBoneControllerValue(base, bone, kLookKind, {angles.pitch, 0.0f, angles.yaw, 0.0f},
                           static_cast<float>(static_cast<int32_t>(blend)));
}

}  // namespace zyn
