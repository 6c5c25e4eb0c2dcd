/*
 * Moves a whole pose by one rigid step so that a child's own segment lands on a target matrix.
 * Translation sits in row 3 and products read left to right, so the own segment's matrix times
 * inverse(own) times target gives target, and the other bones keep their placement around it.
 */
#include "engine/instance/hierarchy/AttachmentCorrection.h"

#include "engine/core/math/Euler.h"
#include "engine/core/math/MatrixInverse.h"

namespace zyn {

namespace {

constexpr int kRotationRows = 3;
constexpr int kTranslationRow = 3;
constexpr uint8_t kAttachDropRotationBits = kAttachDropRotationX | kAttachDropRotationY | kAttachDropRotationZ;

float RowDistanceSquared(const Matrix& a, const Matrix& b, int row) {
  float sum = 0.0f;
  for (int lane = 0; lane < 3; ++lane) {
    const float d = a.m[row][lane] - b.m[row][lane];
    sum += d * d;
  }
  return sum;
}

}  // namespace

void DropParentRotationAxes(Matrix* target, uint8_t attachFlags) {
  // Without a drop bit the target skips the trip through Euler angles and keeps its exact values.
  if ((attachFlags & kAttachDropRotationBits) == 0) return;
  Euler angles;
  MatrixToEuler(&angles, *target, kEulerOrderXYZr);
  if ((attachFlags & kAttachDropRotationX) != 0) angles.x = 0.0f;
  if ((attachFlags & kAttachDropRotationY) != 0) angles.y = 0.0f;
  if ((attachFlags & kAttachDropRotationZ) != 0) angles.z = 0.0f;
  angles.order = kEulerOrderXYZr;
  Matrix rotation;
  MatrixFromEulerZYX(&rotation, angles);
  for (int row = 0; row < kRotationRows; ++row) {
    for (int lane = 0; lane < 4; ++lane) target->m[row][lane] = rotation.m[row][lane];
  }
}

bool SegmentsCoincide(const Matrix& own, const Matrix& target) {
  for (int row = 0; row < kRotationRows; ++row) {
    if (RowDistanceSquared(own, target, row) > kAttachRotationTolerance) return false;
  }
  // The limits are squared lengths: a child 0.005 off gives 0.000025, below 0.0001, and is left
  // where it is.
  return RowDistanceSquared(own, target, kTranslationRow) <= kAttachTranslationTolerance;
}

bool ApplyAttachmentCorrection(Matrix* pose, uint32_t count, const Matrix* own, const Matrix& target) {
  if (own == nullptr || SegmentsCoincide(*own, target)) return false;
  Matrix ownAffine = *own;
  // The fourth lane is set to 0, 0, 0, 1 on a copy, so the inverse does not depend on what the
  // caller's matrix holds there.
  for (int row = 0; row < kRotationRows; ++row) ownAffine.m[row][3] = 0.0f;
  ownAffine.m[kTranslationRow][3] = 1.0f;
  Matrix ownInverse;
  if (!MatrixInverse(&ownInverse, ownAffine)) return false;
  Matrix delta;
  MatrixMultiply(&delta, ownInverse, target);
  for (uint32_t i = 0; i < count; ++i) {
    Matrix moved;
    MatrixMultiply(&moved, pose[i], delta);
    pose[i] = moved;
  }
  return true;
}

}  // namespace zyn
