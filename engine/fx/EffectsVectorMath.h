#pragma once
// The three-lane vector arithmetic of the particle code (w lanes 0), and points and directions
// through a row-major transform (a point is x row0 + y row1 + z row2 + row3).
//
//   zyn::Vector3 step = zyn::fxmath::Scale(velocity, dt);

#include <cmath>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn::fxmath {

inline Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
inline Vector3 Scale(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s, 0.0f}; }
inline float Length(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

/// The point through the transform, or the point itself without one.
inline Vector3 TransformPoint(const Matrix* f, const Vector3& p) {
  if (f == nullptr) return {p.x, p.y, p.z, 0.0f};
  const auto& m = f->m;
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0], p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2], 0.0f};
}

/// The direction through the transform's rotation rows.
inline Vector3 TransformDirection(const Matrix& f, const Vector3& v) {
  const auto& m = f.m;
  return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
          v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2], 0.0f};
}

}  // namespace zyn::fxmath
