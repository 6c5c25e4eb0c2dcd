/*
 * Builds a layer's bone matrices with its active controllers applied. One cursor runs through the
 * controller list while the bones go by in index order, which works because the list is sorted by
 * bone; a bone without controllers is built from its pose alone. On a controlled bone, each
 * controller edits a work matrix or a copy of the pose and answers with bits for the steps still
 * to do, and the steps left in the combined mask finish the matrix. The root takes some kinds only
 * after it is built, straight on its matrix.
 */
#include "engine/anim/layered/bones/BoneControllerMatrices.h"

#include <cmath>

#include "engine/anim/AnimationPools.h"
#include "engine/anim/graph/pose/BoneMatrices.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/anim/layered/bones/BoneControllerBlend.h"

namespace zyn {

namespace {

// Kinds 8, 32, 76, 84 and 100 have this bit clear; on bone 0 they wait for ApplyToRoot.
constexpr uint8_t kKindHasBit1 = 0x2;

bool NearZeroLanes(const Vector4& v) {
  return std::fabs(v.x) < kAnimNearZero && std::fabs(v.y) < kAnimNearZero && std::fabs(v.z) < kAnimNearZero;
}

Vector3 Value(const BoneController& c) { return BoneControllerValueNow(c); }
Quaternion Rotation(const BoneController& c) { return BoneControllerRotationNow(c); }

// Writes the allowed axes of v into *out.
void SetAxes(Vector4* out, const Vector3& v, uint16_t control) {
  if (!(control & kControllerKeepX)) out->x = v.x;
  if (!(control & kControllerKeepY)) out->y = v.y;
  if (!(control & kControllerKeepZ)) out->z = v.z;
}

void AddAxes(Vector4* out, const Vector3& v, uint16_t control) {
  if (!(control & kControllerKeepX)) out->x += v.x;
  if (!(control & kControllerKeepY)) out->y += v.y;
  if (!(control & kControllerKeepZ)) out->z += v.z;
}

// Sets the 3x3 part of m to the rotation of q.
void SetRotationPart(Matrix* m, const Quaternion& q) {
  const Vector3 t = m->GetTranslation();
  m->FromQuaternion(q);
  m->m[3][0] = t.x;
  m->m[3][1] = t.y;
  m->m[3][2] = t.z;
}

void TurnBy(Matrix* m, const Quaternion& q) {
  Matrix r;
  r.FromQuaternion(q);
  // Multiplying from the left turns about the axes outside the bone, whereas kind 14 multiplies
  // from the right and turns in the bone's own frame.
  MatrixMultiply3x3(m, r, *m);
}

// One controller on a bone's work matrix and pose parts; returns its result bits.
uint32_t Apply(BoneController& c, bool rootBone, AnimBoneTransform* part, Matrix* work, const Matrix& parent) {
  if (rootBone && !(c.kind & kKindHasBit1)) return kResultAll;   // the root's reduced set, applied afterwards
  switch (c.kind) {
    case kControllerModelRotation:
      SetRotationPart(work, Rotation(c));
      // The follow-parent bit is left out: the rotation is already in model space, and the
      // parent's would turn it once more.
      return kApplyPoseScale | kParentTranslation;
    case kControllerAimRotation:
      SetRotationPart(work, ControllerEulerRotation(c.value, c.Order()));
      return kFollowParentRotation | kApplyPoseScale | kParentTranslation;
    case kControllerLocalTurn: {
      Matrix turn;
      turn.FromQuaternion(ControllerEulerRotation(Value(c), c.Order()));
      MatrixMultiply3x3(work, *work, turn);
      return kFollowParentRotation | kApplyPoseScale | kParentTranslation;
    }
    case kControllerParentTurn:
      // The parent's rotation goes in here, ahead of the controller's turn, so its bit is left out
      // of the result to keep it from being applied twice.
      MatrixMultiply3x3(work, parent, *work);
      TurnBy(work, Rotation(c));
      return kApplyPoseScale | kParentTranslation;
    case kControllerSetScale:
      SetAxes(&part->scale, Value(c), c.control);
      return kFollowParentRotation | kParentTranslation;
    case kControllerSetScaleLocal:
      SetAxes(&part->scale, Value(c), c.control);
      return kFollowParentRotation | kApplyPoseScale | kParentTranslation;
    case kControllerAddScale:
      AddAxes(&part->scale, Value(c), c.control);
      return kFollowParentRotation | kApplyPoseScale | kParentTranslation;
    case kControllerModelPosition: {
      const Vector3 v = Value(c);
      const Vector3 p = parent.GetTranslation();
      // BuildControlledBone adds the parent's position back, and the missing kParentTranslation
      // bit keeps its rotation off. A target x of 10 under a parent at 4 is stored as 6 and comes
      // out as 10.
      SetAxes(&part->translation, {v.x - p.x, v.y - p.y, v.z - p.z, 0.0f}, c.control);
      return kFollowParentRotation | kApplyPoseScale;
    }
    case kControllerLocalTranslation:
      SetAxes(&part->translation, Value(c), c.control);
      return kFollowParentRotation | kApplyPoseScale | kParentTranslation;
    case kControllerAddTranslation: {
      Vector3 v = Value(c);
      if (rootBone && (c.control & kControllerBlending)) {
        // The root moves by the change over the last frame only.
        const float before = c.elapsed - kAnimUnitsPerFrame;
        // Within the first frame there is no earlier point, so f is 0 and the start value is
        // subtracted, leaving the change since the blend began.
        const float f = before > 0.0f ? before / kControllerDeltaUnits : 0.0f;
        v = {v.x - (c.value.x + f * c.delta.x), v.y - (c.value.y + f * c.delta.y), v.z - (c.value.z + f * c.delta.z), 0.0f};
      }
      AddAxes(&part->translation, v, c.control);
      return kFollowParentRotation | kApplyPoseScale | kParentTranslation;
    }
    case kControllerCallback:
      return c.callback != nullptr ? c.callback(&c, part, work, &parent, c.callbackUser) : kResultAll;
    // Kinds 84 and 100 end here on bones other than the root and change nothing.
    default:
      return kResultAll;
  }
}

// The reduced set on the root's built matrix (kinds with bit 1 clear).
void ApplyToRoot(const BoneController& c, Matrix* m) {
  const Vector3 v = Value(c);
  switch (c.kind) {
    case kControllerModelRotation:
      SetRotationPart(m, Rotation(c));
      break;
    case kControllerModelPosition:
      m->m[3][0] = v.x;
      m->m[3][1] = v.y;
      m->m[3][2] = v.z;
      break;
    case kControllerParentTurn:
      TurnBy(m, Rotation(c));
      break;
    case kControllerRootMoveInFrame: {
      // The step is turned by the root's matrix, which already holds the turns of kinds 8 and 76
      // because the list is in kind order; kind 100 adds its value unturned.
      const Vector3 d = TransformVector(v, *m);
      m->m[3][0] += d.x;
      m->m[3][1] += d.y;
      m->m[3][2] += d.z;
      break;
    }
    case kControllerRootAddTranslation:
      m->m[3][0] += v.x;
      m->m[3][1] += v.y;
      m->m[3][2] += v.z;
      break;
    default:
      break;
  }
}

// Builds one bone with its controllers starting at record `first`; returns the record after them.
uint16_t BuildControlledBone(uint32_t bone, uint16_t first, const AnimBoneTransform& pose, const Matrix& parent,
                             Matrix* out) {
  AnimBoneTransform part = pose;
  Matrix work;
  work.FromRotationVector({pose.rotation.x, pose.rotation.y, pose.rotation.z, 0.0f});
  uint32_t mask = kResultAll;
  uint16_t at = first;
  for (; at != kNoController; at = BoneControllerRecord(at).next) {
    BoneController& c = BoneControllerRecord(at);
    if (c.kind == kControllerContinuation) continue;
    if (c.bone != bone) break;
    const uint32_t bits = Apply(c, bone == 0, &part, &work, parent);
    // A cleared bit skips its step for the whole bone, whatever the other controllers return.
    // Kinds 8 (0x6) and 34 (0x7) together give 0xE, so only the parent's rotation is skipped. The
    // finish bit is forced on for all kinds but callbacks.
    mask &= c.kind == kControllerCallback ? bits : (bits | kFinishMatrix);
  }
  if (mask & kFinishMatrix) {
    if (mask & kApplyPoseScale) work.ScaleColumns(part.scale.x, part.scale.y, part.scale.z);
    if (mask & kFollowParentRotation) MatrixMultiply3x3(&work, parent, work);
    Vector3 t = {part.translation.x, part.translation.y, part.translation.z, 0.0f};
    if (mask & kParentTranslation) t = TransformVector(t, parent);
    const Vector3 p = parent.GetTranslation();
    work.m[3][0] = t.x + p.x;
    work.m[3][1] = t.y + p.y;
    work.m[3][2] = t.z + p.z;
    work.m[3][3] = 1.0f;
  }
  CopyMatrix(out, work);
  return at;
}

}  // namespace

// Needs one pose record per bone and one more matrix than there are bones. With a root parent
// index of -1, the first matrix must be filled beforehand, as the root is built on it.
void BuildControlledBoneMatrices(AnimLayer& layer, const AnimBoneTransform* pose, Matrix* matrices) {
  const uint32_t bones = layer.BoneCount();
  if (bones == 0) return;
  const SkeletonSegment* segments = layer.skeleton->bones.GetBones();
  if (layer.activeControllers == kNoController) {
    BuildBoneMatrices(bones, pose, segments, matrices);
    return;
  }
  Matrix* const bone = matrices + 1;   // bone[-1] is the root slot
  uint16_t next = layer.activeControllers;
  while (next != kNoController && BoneControllerRecord(next).kind == kControllerContinuation) {
    next = BoneControllerRecord(next).next;
  }
  // The root: built with its controllers, handed to the root slot when it moved (as without
  // controllers), then the root's reduced set on the built matrix.
  Matrix& rootSlot = bone[segments[0].parent];
  const bool rootMoved = !NearZeroLanes(pose[0].rotation) || !NearZeroLanes(pose[0].translation);
  if (next != kNoController && BoneControllerRecord(next).bone == 0) {
    const uint16_t rootRun = next;
    next = BuildControlledBone(0, rootRun, pose[0], rootSlot, &bone[0]);
    // Copied before the reduced set is applied, so bones hung from the root slot do not get it.
    // With a parent index of 0 the slot is bone 0 itself.
    if (rootMoved && segments[0].parent != 0) CopyMatrix(&rootSlot, bone[0]);
    for (uint16_t at = rootRun; at != next; at = BoneControllerRecord(at).next) {
      const BoneController& c = BoneControllerRecord(at);
      if (c.kind != kControllerContinuation && !(c.kind & kKindHasBit1)) ApplyToRoot(c, &bone[0]);
    }
  } else {
    BuildBoneMatrices(1, pose, segments, matrices);
  }
  for (uint32_t i = 1; i < bones; ++i) {
    // A parent must have a lower index than its children, as its matrix is read here already
    // built.
    const Matrix& parent = bone[segments[i].parent];
    if (next != kNoController && BoneControllerRecord(next).bone == i) {
      // The cursor moves on to the first record of another bone, which waits there until the loop
      // reaches that bone.
      next = BuildControlledBone(i, next, pose[i], parent, &bone[i]);
      continue;
    }
    Matrix local;
    BuildLocalMatrix(&local, pose[i]);
    MatrixMultiply(&bone[i], parent, local);
  }
}

}  // namespace zyn
