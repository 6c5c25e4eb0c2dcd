/*
 * Turns the player's aim point into a body pose: its heading around a reference bone picks two
 * neighbouring poses of the definition, and their blend goes to an animation layer and to the limb
 * controllers. Update drives everything and first switches the definition's IK chain on or off.
 * SelectPose must run before the layer and controller steps, because both read the pose it leaves
 * in `current`. Pose entries reach a controller through their bone number. `ikActive` carries over
 * between calls so that the chain is released when it is no longer wanted.
 */
#include "game/player/animation/AimPoseBlender.h"

#include <algorithm>

#include "engine/anim/AnimationRuntime.h"
#include "engine/anim/ik/IKComponent.h"
#include "engine/anim/ik/IKComponentArray.h"
#include "engine/anim/ik/IKRecords.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/LimbController.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"

namespace zyn {

namespace aim_pose_blender {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;
constexpr uint8_t kMirrored = 0x1;
// The layer whose blend inputs take the pose's layer values.
constexpr uint32_t kPoseLayer = 1;
// The IK target of a definition's chain: a segment of the target, followed in position and
// orientation; its blends use curve mode 2.
constexpr uint32_t kTargetSegment = 4;
constexpr uint32_t kTargetSegmentOrientation = 3;
constexpr uint32_t kIKBlendCurve = 2;

// The fourth component is set to 0, so a row can serve as a plain axis. Rows 0 to 2 are used as
// axes and row 3 as the position.
Vector3 MatrixRow(const Matrix& m, uint32_t row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

Matrix EulerMatrix(float x, float y, float z) {
  Matrix m;
  m.FromEuler(Euler{x, y, z, 0});
  return m;
}

Quaternion EulerQuaternion(const float degrees[3]) {
  Quaternion q;
  q.FromEuler(Euler{degrees[0] * kDegreesToRadians, degrees[1] * kDegreesToRadians, degrees[2] * kDegreesToRadians, 0});
  return q;
}

void CopyPose(CurrentAimPose& current, const AimPose& pose) {
  current.key = pose.key;
  current.layerValues[0] = pose.layerValues[0];
  current.layerValues[1] = pose.layerValues[1];
  const AimPoseBone* bones = pose.bones.Get();
  // Without a bone table the list becomes empty whatever boneCount says, because both ends of the
  // range are null.
  current.bones.assign(bones, bones != nullptr ? bones + pose.boneCount : bones);
}

float Lerp(float a, float b, float t) { return a + t * (b - a); }

// Entry j between L's and U's; U's entry alone where L has fewer entries.
AimPoseBone Blend(const AimPose& lower, const AimPoseBone& upper, uint32_t j, float t) {
  if (lower.bones.Get() == nullptr || j >= lower.boneCount) return upper;
  const AimPoseBone& from = lower.bones.Get()[j];
  // Starting from the upper entry gives the result that entry's bone and flags; only rotation,
  // weight and value are blended. Entries are paired by index, not by bone, so neighbouring poses
  // need their bones in the same order.
  AimPoseBone out = upper;
  Quaternion rotation;
  // The rotation is blended as a whole, since moving three angles separately would not follow one
  // turn between the two. The result goes back to degrees, the unit in which entries are stored.
  QuaternionSlerp(&rotation, EulerQuaternion(from.rotation), EulerQuaternion(upper.rotation), t);
  Euler angles;
  angles.FromQuaternion(rotation);
  out.rotation[0] = angles.x * kRadiansToDegrees;
  out.rotation[1] = angles.y * kRadiansToDegrees;
  out.rotation[2] = angles.z * kRadiansToDegrees;
  out.weight = Lerp(from.weight, upper.weight, t);
  out.value = Lerp(from.value, upper.value, t);
  return out;
}

IKComponent* FindIK(const Instance& instance) {
  IKComponentArray* array = GetAnimationRuntime().IKComponents();
  return array != nullptr ? array->Find(instance.handle) : nullptr;
}

// The chain number comes from the definition's data, so both ends are checked before it is used on
// the component.
bool ChainFits(const IKComponent& ik, int32_t chain) { return chain >= 0 && chain < ik.Data().chainCount; }

}  // namespace aim_pose_blender

using namespace aim_pose_blender;

// Builds three perpendicular axes for the limb. The second row points from the target back to the
// bone, so the limb's negative second axis faces the target. The first is perpendicular to it and
// to `up`, and the third completes the set.
void AimLimbAt(Instance& instance, LimbController& controller, const Vector3& target, const Vector3& up) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  // Without a transform component the instance's own position stands in for the bone's.
  const Vector3 bone = transform != nullptr ? MatrixRow(transform->GetBoneMatrix(controller.bone), 3) : instance.position;
  Vector3 a = {bone.x - target.x, bone.y - target.y, bone.z - target.z, 0.0f};
  // A target exactly on the bone gives no direction, so a fixed axis is used instead of a zero
  // row.
  if (a.IsNormalizable())
    a.NormalizeOrZero();
  else
    a = {0.0f, -1.0f, 0.0f, 0.0f};
  Vector3 side = Cross(a, up);
  side.NormalizeOrZero();
  Vector3 third = Cross(side, a);
  third.NormalizeOrZero();
  Matrix aim;
  aim.SetIdentity();
  const Vector3 rows[3] = {side, a, third};
  for (uint32_t r = 0; r < 3; ++r) {
    aim.m[r][0] = rows[r].x;
    aim.m[r][1] = rows[r].y;
    aim.m[r][2] = rows[r].z;
    aim.m[r][3] = 0.0f;
  }
  controller.SetAimMatrix(aim);
}

// Finds the first pose, in key order, whose key lies above the heading in degrees and blends it
// with the one before. Headings outside the keys take the nearest end pose unblended, and an empty
// table leaves the current pose as it was.
void AimPoseBlender::SelectPose(float heading, const AimPose* poses, uint32_t count) {
  if (poses == nullptr || count == 0) return;
  std::vector<uint32_t> order(count);
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  // Only indices are sorted, because the poses belong to the definition and are const. The stable
  // sort keeps poses with equal keys in their data order.
  std::stable_sort(order.begin(), order.end(), [poses](uint32_t a, uint32_t b) { return poses[a].key < poses[b].key; });
  const float x = heading * kRadiansToDegrees;
  for (uint32_t n = 0; n < count; ++n) {
    const AimPose& upper = poses[order[n]];
    if (!(upper.key > x)) continue;
    if (n == 0) {
      CopyPose(current, upper);
      return;
    }
    const AimPose& lower = poses[order[n - 1]];
    // The divisor is above zero, since the lower key is at most x and the upper key is greater.
    // With keys -45 and 45, a heading of 22.5 gives 67.5 / 90 = 0.75.
    const float t = (x - lower.key) / (upper.key - lower.key);
    current.key = x;
    for (uint32_t v = 0; v < 2; ++v) current.layerValues[v] = Lerp(lower.layerValues[v], upper.layerValues[v], t);
    const AimPoseBone* bones = upper.bones.Get();
    const uint32_t boneCount = bones != nullptr ? upper.boneCount : 0;
    // The upper pose sets the number of entries, so extra entries of the lower pose are dropped.
    current.bones.resize(boneCount);
    for (uint32_t j = 0; j < boneCount; ++j) current.bones[j] = Blend(lower, bones[j], j, t);
    return;
  }
  // Reached when no key is above the heading, so the pose with the highest key applies.
  CopyPose(current, poses[order[count - 1]]);
}

// The aim point comes from the player's combat object; `target` serves only the IK chain. Without
// a player, combat object or definition nothing changes, and an IK chain switched on earlier stays
// on.
void AimPoseBlender::Update(Instance* target, const AimPoseDefinition* newDefinition) {
  const Player* player = Player::Of(instance);
  if (player == nullptr || player->combat == nullptr || newDefinition == nullptr) return;
  const Vector3 aimPoint = player->combat->aimTarget.aimPoint;
  definition = newDefinition;
  const TransformComponent* transform = TransformComponent::Of(instance);
  Matrix reference;
  reference.SetIdentity();
  if (transform != nullptr) reference = transform->GetBoneMatrix(static_cast<int32_t>(transform->GetFacingBone()));

  // The aim point's heading in the reference bone's frame.
  const Vector3 d = {aimPoint.x - referencePoint.x, aimPoint.y - referencePoint.y, aimPoint.z - referencePoint.z, 0.0f};
  // Dot products with the bone's axes turn the world offset into the bone's own frame, so turning
  // the body does not change the heading of a point that turns with it.
  const Vector3 local = {Dot3(d, MatrixRow(reference, 0)), Dot3(d, MatrixRow(reference, 1)), Dot3(d, MatrixRow(reference, 2)), 0.0f};
  // Zero heading lies along the frame's negative Y axis: a local (0, -1) gives atan2(1, 0), a
  // quarter turn, which the subtraction removes. A local (1, 0) comes out at 90 degrees and (-1,
  // 0) at -90. The wrap is needed because the subtraction can leave the range of one turn.
  const float heading = WrapAnglePi(FastAtan2(-local.y, -local.x) - 0.5f * kPi);

  IKComponent* ik = FindIK(*instance);
  const int32_t chain = definition->ikChain;
  // The chain target is set again on each call, so a different target instance is picked up
  // without switching the chain off first.
  if ((definition->flags & AimPoseDefinition::kDrivesIK) != 0 && target != nullptr) {
    if (ik != nullptr && ChainFits(*ik, chain)) {
      IKTarget segment;
      segment.positionKind = kTargetSegment;
      segment.orientationKind = kTargetSegmentOrientation;
      segment.matrix.SetIdentity();
      segment.bone = definition->targetSegment;
      segment.instance = target->handle;
      Matrix frame;
      frame.SetIdentity();
      ik->SetChainTarget(chain, segment, frame);
      ik->SwitchChainOn(chain, definition->ikBlendIn, kIKBlendCurve);
    }
    // Remembers that a release is due. The branch below clears it, so the blend-out is started
    // once and not on every call without a target.
    ikActive = 1;
  } else if (ikActive != 0) {
    if (ik != nullptr && ChainFits(*ik, chain)) ik->SwitchChainOff(chain, definition->ikBlendOut, kIKBlendCurve);
    ikActive = 0;
  }

  SelectPose(heading, definition->poses.Get(), definition->poseCount);

  AnimComponent* animation = FindLayeredInstance(*instance);
  // The layer index is valid only when there are more layers than its number; otherwise the layer
  // values are skipped and the limbs are still aimed.
  if (animation != nullptr && animation->LayerCount() > kPoseLayer) {
    AnimLayer& layer = *animation->GetLayer(kPoseLayer);
    layer.blendX = current.layerValues[0];
    layer.blendY = current.layerValues[1];
  }

  const Vector3 up = MatrixRow(reference, 2);
  const Matrix turn = EulerMatrix(0.0f, 0.5f * kPi, kPi);
  Matrix turnBack;
  // The transpose of a pure rotation is its inverse, so turnBack undoes turn exactly.
  MatrixTranspose(&turnBack, turn);
  for (const AimPoseBone& entry : current.bones) {
    const auto found = std::find_if(controllers.begin(), controllers.end(),
                                    [&entry](const LimbController* c) { return c != nullptr && c->bone == entry.bone; });
    // A pose may name bones for which there is no controller; those entries have no effect.
    if (found == controllers.end()) continue;
    LimbController& controller = **found;
    AimLimbAt(*instance, controller, aimPoint, up);
    Matrix offset = EulerMatrix(entry.rotation[0] * kDegreesToRadians, entry.rotation[1] * kDegreesToRadians,
                                entry.rotation[2] * kDegreesToRadians);
    // A mirrored entry has its offset expressed in the turned axes by placing it between turnBack
    // and turn. The size of the rotation stays the same and only its axis changes. The order of
    // the two products matters, as matrix products cannot be swapped.
    if ((entry.flags & kMirrored) != 0) {
      Matrix turned;
      MatrixMultiply(&turned, turnBack, offset);
      MatrixMultiply(&offset, turned, turn);
    }
    controller.SetOffsetMatrix(offset);
    controller.SetWeightAndValue(entry.weight, entry.value);
    // This is the same up axis AimLimbAt used for the aim matrix, so the controller's two inputs
    // agree.
    controller.SetUpVector(up);
  }
}

}  // namespace zyn
