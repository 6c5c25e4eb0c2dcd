// A pose made back from bone matrices: each bone's local matrix against its parent's,
// split into rotation vector, translation and per-axis scale.

#include <cmath>

#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/core/math/MatrixInverse.h"

namespace zyn {

void PoseSlot::CaptureFromMatrices(const Skeleton& skeleton, const Matrix* boneMatrices) {
  if (buffer_ == nullptr || buffer_->transforms == nullptr) Acquire(skeleton.GetBoneCount());
  Reset(1.0f);
  if (boneMatrices == nullptr) return;
  const SkeletonSegment* bones = skeleton.GetBones();
  const uint32_t count = skeleton.GetBoneCount() < buffer_->boneCount ? skeleton.GetBoneCount() : buffer_->boneCount;
  for (uint32_t i = 0; i < count; ++i) {
    // Index -1 is the instance's matrix, stored just before the bones'.
    const Matrix& parent = boneMatrices[bones[i].parent];
    Matrix parentInverse;
    MatrixOrthoInverse(&parentInverse, parent);
    Matrix local;
    MatrixMultiply(&local, parentInverse, boneMatrices[i]);  // the bone's matrix, then the inverse
    float scale[3];
    for (int row = 0; row < 3; ++row) {
      float* r = local.m[row];
      scale[row] = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
      for (int lane = 0; lane < 3; ++lane) r[lane] /= scale[row];
    }
    Quaternion rotation;
    rotation.FromMatrix(local);
    const Vector3 rotationVector = QuaternionToRotationVector(rotation);
    AnimBoneTransform& out = buffer_->transforms[i];
    out.rotation = {rotationVector.x, rotationVector.y, rotationVector.z, 0.0f};
    out.translation = {local.m[3][0] / scale[0], local.m[3][1] / scale[1], local.m[3][2] / scale[2], 0.0f};
    out.scale = {scale[0], scale[1], scale[2], 0.0f};
  }
}

}  // namespace zyn
