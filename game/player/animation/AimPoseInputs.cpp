#include "engine/core/math/MatrixInverse.h"
#include "game/player/animation/AimPoseBlender.h"

namespace zyn {

namespace aim_pose_inputs {

float RowDot(const Matrix& m, int row, const Vector3& d) {
  return m.m[row][0] * d.x + m.m[row][1] * d.y + m.m[row][2] * d.z;
}

// The fast unit direction (the reciprocal square root estimate); zero stays zero.
Vector3 UnitDirection(const Vector3& direction) {
  if (!direction.IsNormalizable()) return {};
  Vector3 d;
  direction.GetNormalized(&d);
  return d;
}

}  // namespace aim_pose_inputs

Vector3 AimPoseBlender::DirectionInReferenceFrame(const Matrix& referenceToRoot, const Matrix& world,
                                                  const Vector3& direction) {
  Matrix frame;
  MatrixMultiply(&frame, world, referenceToRoot);  // the reference bone's frame first, then hers
  Matrix inverse;
  if (!MatrixInverseRotation(&inverse, frame)) return direction;
  return TransformVector(direction, inverse);
}

AimBlendInputs AimPoseBlender::MapLayout26(const Matrix& bone0, const Vector3& direction) {
  using namespace aim_pose_inputs;
  const Vector3 d = UnitDirection(direction);
  AimBlendInputs out;
  out.x = 0.5f * RowDot(bone0, 1, d) + 0.5f;
  if (RowDot(bone0, 0, d) > 0.0f) out.x = -out.x;
  out.y = -RowDot(bone0, 2, d);
  return out;
}

AimBlendInputs AimPoseBlender::MapLayout28(const Matrix& referenceBone, const Vector3& direction) {
  using namespace aim_pose_inputs;
  const Vector3 d = UnitDirection(direction);
  return {-RowDot(referenceBone, 0, d), -RowDot(referenceBone, 2, d)};
}

}  // namespace zyn
