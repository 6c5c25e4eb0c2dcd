#pragma once
// Four-lane helpers of the culling geometry. Every three-component dot product here is
// summed x*x' + (y*y' + z*z'), in that order and without fused operations, so a kernel's
// lanes give the same bits as the plain float expression written in the same order.
// Internal to engine/scene/culling.

#include <xmmintrin.h>

#include "engine/core/math/Simd.h"
#include "engine/core/math/Vector.h"

namespace zyn::cull {

/// a.x*b.x + (a.y*b.y + a.z*b.z) with plain floats.
inline float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + (a.y * b.y + a.z * b.z); }

/// The same dot product in lane 0.
inline __m128 Dot3Lane(__m128 a, __m128 b) {
  const __m128 p = _mm_mul_ps(a, b);
  const __m128 yz = _mm_add_ss(simd::Splat<1>(p), simd::Splat<2>(p));
  return _mm_add_ss(p, yz);
}

/// The same dot product as a float.
inline float Dot3Of(__m128 a, __m128 b) { return _mm_cvtss_f32(Dot3Lane(a, b)); }

/// |v| lane by lane.
inline __m128 Abs(__m128 v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }

/// Four dot products at once from structure-of-arrays lanes: x*dx + (y*dy + z*dz).
inline __m128 Dot3Soa(__m128 x, __m128 y, __m128 z, __m128 dx, __m128 dy, __m128 dz) {
  return _mm_add_ps(_mm_mul_ps(x, dx), _mm_add_ps(_mm_mul_ps(y, dy), _mm_mul_ps(z, dz)));
}

inline Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 Scale(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
/// a x b over x, y, z; w 0.
inline Vector4 Cross(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
/// x, y, z of v with w 0.
inline Vector4 Xyz(const Vector4& v) { return {v.x, v.y, v.z, 0.0f}; }
/// v in all four lanes.
inline Vector4 SplatOf(float v) { return {v, v, v, v}; }

}  // namespace zyn::cull
