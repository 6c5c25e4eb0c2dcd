#pragma once
// Small quaternion and vector helpers of the IK solver.

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn::ik {

inline constexpr float kRadiansPerDegree = 0.017453292f;

inline Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

inline Quaternion Mul(const Quaternion& a, const Quaternion& b) {
  Quaternion out;
  QuaternionMultiply(&out, a, b);
  return out;
}

inline Quaternion Conj(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

inline Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
inline Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
inline Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

/// v normalised when it can be, else v as it is.
inline Vector3 NormalizedIfPossible(Vector3 v) {
  if (v.IsNormalizable()) v.Normalize();
  return v;
}

/// Slerp from the identity to q by t.
inline Quaternion Partial(const Quaternion& q, float t) {
  Quaternion out;
  QuaternionSlerp(&out, Identity(), q, t);
  return out;
}

inline Quaternion FromTwo(const Vector3& from, const Vector3& to) {
  Quaternion q;
  q.FromTwoVectors(from, to);
  return q;
}

inline Quaternion FromRotationVector(const Vector3& v) {
  Quaternion q;
  q.FromRotationVector(v);
  return q;
}

inline Quaternion AxisAngle(const Vector3& axis, float angle) {
  Quaternion q;
  q.SetAxisAngle(axis, angle);
  return q;
}

/// (v . u) u.
inline Vector3 Project(const Vector3& v, const Vector3& u) { return Scale(u, Dot3(v, u)); }

}  // namespace zyn::ik
