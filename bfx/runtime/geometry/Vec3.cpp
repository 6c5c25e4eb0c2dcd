/*
 * Supplies the vector operations that need a square root or the shared scalar rules, the latter
 * applied to each component separately.
 */
#include "bfx/runtime/geometry/Vec3.h"

#include <cmath>

#include "bfx/runtime/geometry/Scalars.h"

namespace bfx {

float Vec3Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }

Vec3 Vec3Normalize(const Vec3& v) {
  const float length = Vec3Length(v);
  // Too short a vector has no usable direction; the exact zero returned lets callers detect
  // degenerate input by comparing with zero.
  if (length < kEpsilon) return {0.0f, 0.0f, 0.0f};
  return v * (1.0f / length);
}

Vec3 Vec3Min(const Vec3& a, const Vec3& b) { return {MinFloat(a.x, b.x), MinFloat(a.y, b.y), MinFloat(a.z, b.z)}; }

Vec3 Vec3Max(const Vec3& a, const Vec3& b) { return {MaxFloat(a.x, b.x), MaxFloat(a.y, b.y), MaxFloat(a.z, b.z)}; }

Vec3 ClampVector(const Vec3& v, const Vec3& lo, const Vec3& hi) {
  return {Clamp(v.x, lo.x, hi.x), Clamp(v.y, lo.y, hi.y), Clamp(v.z, lo.z, hi.z)};
}

}  // namespace bfx
