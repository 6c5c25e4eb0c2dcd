#pragma once
// Small vector helpers of the traversal search (three lanes; w is 0).

#include <cmath>

#include "engine/core/math/Vector.h"
#include "platform/processor/PortableMath.h"

namespace zyn::search_math {

inline Vector3 V(float x, float y, float z) { return {x, y, z, 0.0f}; }
inline Vector3 Add(const Vector3& a, const Vector3& b) { return V(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 Sub(const Vector3& a, const Vector3& b) { return V(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 Scale(const Vector3& a, float s) { return V(a.x * s, a.y * s, a.z * s); }
inline Vector3 AddScaled(const Vector3& a, const Vector3& d, float s) { return V(a.x + d.x * s, a.y + d.y * s, a.z + d.z * s); }
inline Vector3 Flat(const Vector3& a) { return V(a.x, a.y, 0.0f); }
inline bool FlatNearZero(const Vector3& a) { return a.x > -kNearZeroLane && a.x < kNearZeroLane && a.y > -kNearZeroLane && a.y < kNearZeroLane; }
/// Vector3::Length and IsNearZero, inline for the measurements' inner loops.
inline float Length(const Vector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
inline bool NearZero(const Vector3& a) {
  return std::fabs(a.x) < kNearZeroLane && std::fabs(a.y) < kNearZeroLane && std::fabs(a.z) < kNearZeroLane;
}
/// The fast unit vector (Vector3::GetNormalized's estimate, inline for the measurements' inner
/// loops), or `fallback` when it cannot be normalised (Vector3::IsNormalizable).
inline Vector3 FastUnitOr(const Vector3& a, const Vector3& fallback) {
  const float lengthSquared = a.LengthSquared();
  if (!(std::isfinite(lengthSquared) && lengthSquared > kSmallestUsableLengthSquared)) return fallback;
  const float inverse = InverseSqrtEstimate(lengthSquared);
  return V(a.x * inverse, a.y * inverse, a.z * inverse);
}
/// The unit vector, or zero when `a` is near zero.
inline Vector3 UnitOrZero(Vector3 a) {
  a.w = 0.0f;
  if (a.IsNearZero()) return {};
  a.NormalizeOrZero();
  return a;
}
/// Removes from a its component along the unit vector u.
inline Vector3 RemoveAlong(const Vector3& a, const Vector3& u) { return Sub(a, Scale(u, Dot3(a, u))); }

}  // namespace zyn::search_math
