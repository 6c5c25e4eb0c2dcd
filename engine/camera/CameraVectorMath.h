#pragma once
// Three-lane vector arithmetic of the follow cameras (w lanes come out 0), their axis
// rotations and the degree factor of camera data.
//
//   const zyn::Vector3 pivot = zyn::cam::Add(point, zyn::cam::Scale(right, -offset.x));
//   const zyn::Quaternion look = zyn::cam::Mul(zyn::cam::AboutZ(yaw), zyn::cam::AboutX(-pitch));

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn::cam {

inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.295776f;

inline Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
inline Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
/// The xyz lanes of a four-lane value (w 0).
inline Vector3 Xyz(const Vector4& v) { return {v.x, v.y, v.z, 0.0f}; }
inline Vector3 Up(float z) { return {0.0f, 0.0f, z, 0.0f}; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

/// Rotations about the world Z and the local X and Y axes, and their product (b first).
inline Quaternion AboutZ(float angle) { return Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, angle); }
inline Quaternion AboutX(float angle) { return Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f, 0.0f}, angle); }
inline Quaternion AboutY(float angle) { return Quaternion::FromAxisAngle({0.0f, 1.0f, 0.0f, 0.0f}, angle); }
/// The axis (x, y, z) turned by q: q's right (1, 0, 0), forward (0, 1, 0) or up (0, 0, 1).
inline Vector3 AxisOf(const Quaternion& q, float x, float y, float z) { return QuaternionRotate(q, {x, y, z, 0.0f}); }
inline Quaternion Mul(const Quaternion& a, const Quaternion& b) {
  Quaternion out;
  QuaternionMultiply(&out, a, b);
  return out;
}

}  // namespace zyn::cam
