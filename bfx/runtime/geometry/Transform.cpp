/*
 * Builds, blends and converts orientations and rigid placements held as quaternions or row-vector
 * matrices. Quaternions become matrices through MatrixFromQuatPosition and come back through
 * QuatFromMatrix, which LookRotation also uses after building three square axes. Since points are
 * rows multiplied from the left, products apply their left factor first. Slerp works out its angle
 * and divisor once in the constructor, so At can be called repeatedly for different fractions.
 */
#include "bfx/runtime/geometry/Transform.h"

#include <cmath>

#include "bfx/runtime/geometry/Scalars.h"
#include "platform/processor/PortableMath.h"

namespace bfx {

Quaternion QuatFromAxisAngle(const Vec3& axis, float angle) {
  // The axis must have unit length for the result to be a unit quaternion. A quarter turn about z
  // gives about (0.707, 0, 0, 0.707).
  const float s = zyn::Sin(angle * 0.5f);
  return {zyn::Cos(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s};
}

Quaternion QuatNormalize(const Quaternion& q) {
  const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  // The negated comparison also sends a NaN length to the identity.
  if (!(length > 0.0f)) return kIdentityQuaternion;
  return {q.w / length, q.x / length, q.y / length, q.z / length};
}

Quaternion QuatMultiply(const Quaternion& q, const Quaternion& r) {
  const Vec3 qv{q.x, q.y, q.z};
  const Vec3 rv{r.x, r.y, r.z};
  const Vec3 v = rv * q.w + qv * r.w + Cross(qv, rv);
  return {q.w * r.w - Dot(qv, rv), v.x, v.y, v.z};
}

Slerp::Slerp(const Quaternion& q0, const Quaternion& q1) : q0_(q0), q1_(q1) {
  float cosine = q0.w * q1.w + q0.x * q1.x + q0.y * q1.y + q0.z * q1.z;
  if (cosine < 0.0f) {
    // A quaternion and its negation are the same rotation; flipping one end makes the cosine
    // positive and so picks the shorter way round.
    q1_ = {-q1.w, -q1.x, -q1.y, -q1.z};
    cosine = -cosine;
  }
  // Rounding can push the cosine of two equal orientations just above 1, where acos would return
  // NaN.
  angle_ = std::acos(Clamp(cosine, -1.0f, 1.0f));
  const float sine = zyn::Sin(angle_);
  // With the sine near zero the ends practically coincide and the weights would be divided by
  // almost nothing, so At blends linearly instead.
  if (sine > kEpsilon) inverseSin_ = 1.0f / sine;
  else linear_ = true;
}

Quaternion Slerp::At(float s) const {
  const float w0 = linear_ ? 1.0f - s : zyn::Sin((1.0f - s) * angle_) * inverseSin_;
  const float w1 = linear_ ? s : zyn::Sin(s * angle_) * inverseSin_;
  // The linear weights can leave the sum slightly short of unit length, so the result is
  // normalised in both modes.
  return QuatNormalize({q0_.w * w0 + q1_.w * w1, q0_.x * w0 + q1_.x * w1, q0_.y * w0 + q1_.y * w1,
                        q0_.z * w0 + q1_.z * w1});
}

Matrix4 IdentityMatrix() {
  Matrix4 identity{};
  for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
  return identity;
}

Matrix4 MatrixFromQuatPosition(const Quaternion& q, const Vec3& position) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  // Each row is the image of one axis. For a quarter turn about z, w and z are about 0.707, so zz
  // and wz are 0.5 and row 0 becomes (0, 1, 0): x turns onto y.
  return Matrix4{{{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f},
                  {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f},
                  {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f},
                  {position.x, position.y, position.z, 1.0f}}};
}

Matrix4 MatrixFromAxes(const Vec3& x, const Vec3& y, const Vec3& z, const Vec3& position) {
  return Matrix4{{{x.x, x.y, x.z, 0.0f}, {y.x, y.y, y.z, 0.0f}, {z.x, z.y, z.z, 0.0f},
                  {position.x, position.y, position.z, 1.0f}}};
}

Quaternion LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 a = Vec3Normalize(forward);
  const Vec3 b = Vec3Normalize(up);
  const Vec3 c = Vec3Normalize(Cross(a, b));
  // Crossing c with a leaves the part of up that is perpendicular to forward. The two inputs must
  // not be parallel or zero: c and squareUp would then be zero vectors and the rows no rotation.
  const Vec3 squareUp = Vec3Normalize(Cross(c, a));
  return QuatFromMatrix(MatrixFromAxes(a, squareUp, c, {0.0f, 0.0f, 0.0f}));
}

AxisRows PlacementAxes(const Quaternion& orientation, const Vec3& position) {
  const Matrix4 m = MatrixFromQuatPosition(orientation, position);
  return {{m.m[0][0], m.m[0][1], m.m[0][2]}, {m.m[1][0], m.m[1][1], m.m[1][2]}, {m.m[2][0], m.m[2][1], m.m[2][2]}};
}

Vec3 TransformDirection(const Vec3& d, const Matrix4& matrix) {
  const auto& m = matrix.m;
  return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0], d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
          d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
}

Vec3 TransformPoint(const Vec3& point, const Matrix4& matrix) {
  return TransformDirection(point, matrix) + TranslationOf(matrix);
}

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) {
  // The product must start at zero because the inner loop adds into it.
  Matrix4 product{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 4; ++k) product.m[r][c] += a.m[r][k] * b.m[k][c];
    }
  }
  return product;
}

Matrix4 RigidInverse(const Matrix4& matrix) {
  Matrix4 inverse = IdentityMatrix();
  for (int row = 0; row < 3; ++row) {
    // Transposing undoes the rotation only while the three rows are unit length and mutually
    // perpendicular; scale or shear would not be inverted.
    for (int column = 0; column < 3; ++column) inverse.m[row][column] = matrix.m[column][row];
  }
  const Vec3 t = TranslationOf(matrix);
  for (int column = 0; column < 3; ++column) {
    const Vec3 r{matrix.m[column][0], matrix.m[column][1], matrix.m[column][2]};
    // The translation is carried through the transposed rotation and negated, so the original
    // position maps to the origin.
    inverse.m[3][column] = -Dot(t, r);
  }
  return inverse;
}

Quaternion QuatFromMatrix(const Matrix4& matrix) {
  const auto& m = matrix.m;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  Quaternion q;
  // The trace exceeds each diagonal entry only when every pair of them sums above zero; the trace
  // is then positive and q.w above 0.5, so the division is well conditioned. Otherwise the
  // component with the largest diagonal entry is solved first, for the same reason. A half turn
  // about x has the diagonal (1, -1, -1) and trace -1: q.x = sqrt(4) / 2 = 1 and q.w = 0.
  if (m[0][0] < trace && m[1][1] < trace && m[2][2] < trace) {
    q.w = std::sqrt(trace + 1.0f) * 0.5f;
    const float s = 0.25f / q.w;
    q.x = (m[1][2] - m[2][1]) * s;
    q.y = (m[2][0] - m[0][2]) * s;
    q.z = (m[0][1] - m[1][0]) * s;
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    q.x = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 0.5f;
    const float s = 0.25f / q.x;
    q.w = (m[1][2] - m[2][1]) * s;
    q.y = (m[0][1] + m[1][0]) * s;
    q.z = (m[2][0] + m[0][2]) * s;
  } else if (m[1][1] > m[2][2]) {
    q.y = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 0.5f;
    const float s = 0.25f / q.y;
    q.w = (m[2][0] - m[0][2]) * s;
    q.x = (m[0][1] + m[1][0]) * s;
    q.z = (m[1][2] + m[2][1]) * s;
  } else {
    q.z = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 0.5f;
    const float s = 0.25f / q.z;
    q.w = (m[0][1] - m[1][0]) * s;
    q.x = (m[2][0] + m[0][2]) * s;
    q.y = (m[1][2] + m[2][1]) * s;
  }
  return QuatNormalize(q);
}

}  // namespace bfx
