/*
 * Turns a pose into bone matrices by multiplying each local matrix onto its parent's finished one.
 * CheckSkeleton establishes the parent order that lets BuildBoneMatrices do this in one forward
 * pass without bounds checks of its own.
 */
#include "engine/anim/graph/pose/BoneMatrices.h"

#include <xmmintrin.h>

#include <cmath>

#include "engine/anim/graph/pose/Skeleton.h"

namespace zyn {

namespace {

bool NearZero(const Vector4& v) {
  return std::fabs(v.x) < kNearZeroLane && std::fabs(v.y) < kNearZeroLane && std::fabs(v.z) < kNearZeroLane;
}

}  // namespace

SkeletonCheck CheckSkeleton(const SkeletonSegment* bones, uint32_t count) {
  if (count > kMaxAnimatedBones) return SkeletonCheck::kTooManyBones;
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t parent = bones[i].parent;
    // Bone 0 can only pass with parent -1; bone 3 may have -1, 0, 1 or 2.
    if (parent < -1 || parent >= static_cast<int32_t>(i)) {
      return SkeletonCheck::kParentNotBefore;
    }
  }
  return SkeletonCheck::kGood;
}

void BuildLocalMatrix(Matrix* out, const AnimBoneTransform& transform) {
  out->FromRotationVector(Vector3{transform.rotation.x, transform.rotation.y, transform.rotation.z, 0.0f});
  out->ScaleColumns(transform.scale.x, transform.scale.y, transform.scale.z);
  // The translation row in one store, so the product that reads it next is forwarded from it.
  _mm_store_ps(out->m[3], _mm_set_ps(1.0f, transform.translation.z, transform.translation.y, transform.translation.x));
}

void BuildBoneMatrices(uint32_t count, const AnimBoneTransform* pose, const SkeletonSegment* bones, Matrix* matrices) {
  if (count == 0) return;
  Matrix* const bone = matrices + 1;   // bone[-1] is the world slot
  Matrix local;
  const int32_t rootParent = bones[0].parent;
  Matrix& parentSlot = bone[rootParent];
  // Scale is not looked at: a root scaled by 2 with no rotation or translation still copies the
  // parent slot.
  if (NearZero(pose[0].rotation) && NearZero(pose[0].translation)) {
    CopyMatrix(&bone[0], parentSlot);
  } else {
    BuildLocalMatrix(&local, pose[0]);
    MatrixMultiply(&bone[0], parentSlot, local);
    // Bones whose parent is -1 now follow the root too. The slot no longer holds the world matrix,
    // so write that again before another build on this array.
    if (rootParent != 0) CopyMatrix(&parentSlot, bone[0]);
  }
  for (uint32_t i = 1; i < count; ++i) {
    BuildLocalMatrix(&local, pose[i]);
    MatrixMultiply(&bone[i], bone[bones[i].parent], local);
  }
}

}  // namespace zyn
