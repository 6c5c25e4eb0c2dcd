#pragma once
// Bone matrices from a pose: each bone's local matrix (rotation vector, scale, translation)
// times its parent's matrix. The array has one slot before bone 0 for the instance's world
// matrix, which a parent index of -1 addresses.
//
//   std::vector<zyn::Matrix> matrices(count + 1);
//   matrices[0] = world;
//   zyn::BuildBoneMatrices(count, pose, skeleton.GetBones(), matrices.data());

#include <cstdint>

#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/skinning/SkeletonSegment.h"

namespace zyn {

/// Outcome of the first-use check of a skeleton.
enum class SkeletonCheck : uint8_t { kGood, kTooManyBones, kParentNotBefore };

/// Checks that a skeleton has at most 250 bones and that every parent comes before its child
/// (-1 is the world slot), so matrices build in one forward pass.
SkeletonCheck CheckSkeleton(const SkeletonSegment* bones, uint32_t count);

/// Local matrix of one bone transform.
void BuildLocalMatrix(Matrix* out, const AnimBoneTransform& transform);

/// Builds `count` bone matrices into matrices[1 .. count] (matrices[0] is the world slot) from a
/// pose of a checked skeleton. A root with no rotation and no translation takes its parent
/// slot's matrix unchanged; otherwise the parent slot receives the root's matrix too.
void BuildBoneMatrices(uint32_t count, const AnimBoneTransform* pose, const SkeletonSegment* bones, Matrix* matrices);

}  // namespace zyn
