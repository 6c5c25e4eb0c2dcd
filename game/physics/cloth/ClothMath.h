#pragma once
// Four-lane vector arithmetic of the cloth step: every operation works on all four lanes, so
// the fourth lanes ride along as the records carry them.

#include <cmath>

#include "engine/core/math/Vector.h"

namespace zyn::cloth {

inline Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector3 Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
/// a + b x s.
inline Vector3 AddScaled(const Vector3& a, const Vector3& b, float s) {
  return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s, a.w + b.w * s};
}
inline float Length(const Vector3& v) { return std::sqrt(v.LengthSquared()); }
/// Clamp of x to [lo, hi].
inline float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

}  // namespace zyn::cloth
