#pragma once
// Small vector helpers of the rigid-body code: three-lane arithmetic on 16-byte vectors
// (w kept 0), 3x3 products of the symmetric inertia matrices, and the speed constants
// shared by the integration guards and the impulse clamps.

#include <cfloat>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn::phys {

/// Bound of an unbounded solver row.
inline constexpr float kUnbounded = 3.4028235e38f;
/// Squared linear speed above which the guards clamp (speed 600 per frame).
inline constexpr float kLinearLimitSquared = 360000.0f;
inline constexpr float kLinearClamp = 600.0f;
/// Squared angular speed above which the guards clamp (1.5 radians per frame).
inline constexpr float kAngularLimitSquared = 2.25f;
inline constexpr float kAngularClamp = 1.5f;
/// Impulses clamp at this fraction of the integration limits.
inline constexpr float kImpulseClampFraction = 0.8f;
/// 2 pi as the rows use it.
inline constexpr float kTwoPi = 6.2831855f;

inline Vector3 Vec(float x, float y, float z) { return Vector3{x, y, z, 0.0f}; }
inline Vector3 Add(const Vector3& a, const Vector3& b) { return Vec(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return Vec(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 Scale(const Vector3& a, float s) { return Vec(a.x * s, a.y * s, a.z * s); }
inline Vector3 Neg(const Vector3& a) { return Vec(-a.x, -a.y, -a.z); }
/// a + b * s.
inline Vector3 MulAdd(const Vector3& a, const Vector3& b, float s) {
  return Vec(a.x + b.x * s, a.y + b.y * s, a.z + b.z * s);
}
inline Vector3 Cross3(const Vector3& a, const Vector3& b) {
  return Vec(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
/// Largest absolute component of x, y, z.
inline float MaxAbs3(const Vector3& a) {
  const float x = a.x < 0 ? -a.x : a.x;
  const float y = a.y < 0 ? -a.y : a.y;
  const float z = a.z < 0 ? -a.z : a.z;
  return x > y ? (x > z ? x : z) : (y > z ? y : z);
}
/// Every component strictly inside (-2^-14, 2^-14).
inline bool NearZero(const Vector3& a) { return a.IsNearZero(); }
/// a scaled by the fast reciprocal square root of its squared length.
inline Vector3 FastNormal(const Vector3& a) {
  Vector3 n = a;
  n.w = 0.0f;
  n.Normalize();
  return n;
}
/// The conjugate of q applied to v: a world direction in q's frame.
inline Vector3 RotateInverse(const Quaternion& q, const Vector3& v) {
  const Quaternion c{-q.x, -q.y, -q.z, q.w};
  return QuaternionRotate(c, v);
}
inline Quaternion Identity() { return Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }
inline bool IsFiniteQuaternion(const Quaternion& q) {
  return Vector4{q.x, q.y, q.z, q.w}.IsFinite();
}
/// m (3x3 part, column-vector product) times v.
inline Vector3 Mul3(const Matrix& m, const Vector3& v) {
  return Vec(m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z,
             m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
             m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z);
}
/// Scales v so that its largest component becomes limit (same direction).
inline Vector3 ClampLargest(const Vector3& v, float limit) {
  const float largest = MaxAbs3(v);
  return Scale(v, limit / largest);
}
/// True when the squared length is above limitSquared, NaN or infinite.
inline bool TooFast(const Vector3& v, float limitSquared) {
  const float s = v.LengthSquared();
  return !(s <= limitSquared);
}

}  // namespace zyn::phys
