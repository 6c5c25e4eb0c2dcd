#pragma once
// Three-lane vector arithmetic of the follow cameras (w lanes come out 0) and the degree
// factor of camera data.
//
//   const zyn::Vector3 pivot = zyn::cam::Add(point, zyn::cam::Scale(right, -offset.x));

#include "engine/core/math/Vector.h"

namespace zyn::cam {

inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.295776f;

inline Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
inline Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
inline Vector3 Up(float z) { return {0.0f, 0.0f, z, 0.0f}; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace zyn::cam
