#include "bfx/runtime/geometry/Transform.h"

#include <cmath>

namespace bfx {

Matrix4 IdentityMatrix() {
  Matrix4 identity{};
  for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
  return identity;
}

Matrix4 MatrixFromQuatPosition(const Quaternion& q, const Vec3& position) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return Matrix4{{{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f},
                  {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f},
                  {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f},
                  {position.x, position.y, position.z, 1.0f}}};
}

Vec3 TransformDirection(const Vec3& d, const Matrix4& matrix) {
  const auto& m = matrix.m;
  return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0], d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
          d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
}

Vec3 TransformPoint(const Vec3& point, const Matrix4& matrix) {
  return TransformDirection(point, matrix) + TranslationOf(matrix);
}

Matrix4 RigidInverse(const Matrix4& matrix) {
  Matrix4 inverse = IdentityMatrix();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) inverse.m[row][column] = matrix.m[column][row];
  }
  const Vec3 t = TranslationOf(matrix);
  for (int column = 0; column < 3; ++column) {
    const Vec3 r{matrix.m[column][0], matrix.m[column][1], matrix.m[column][2]};
    inverse.m[3][column] = -Dot(t, r);
  }
  return inverse;
}

Quaternion QuatFromMatrix(const Matrix4& matrix) {
  const auto& m = matrix.m;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  Quaternion q;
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
  const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (length > 0.0f) return {q.w / length, q.x / length, q.y / length, q.z / length};
  return kIdentityQuaternion;
}

}  // namespace bfx
