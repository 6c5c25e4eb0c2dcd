#pragma once
// Four-lane SSE forms of the IK solver's quaternion product and vector rotation. Plain SSE
// products, sums and shuffles (no FMA, nothing machine-dependent), so every x86-64 gives the
// same results.

#include <xmmintrin.h>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn::ik {

/// The four lanes of a quaternion or vector, and back.
inline __m128 Lanes(const Quaternion& q) { return _mm_load_ps(&q.x); }
inline __m128 Lanes(const Vector3& v) { return _mm_load_ps(&v.x); }
inline Quaternion ToQuaternion(__m128 lanes) {
  Quaternion q;
  _mm_store_ps(&q.x, lanes);
  return q;
}
inline Vector3 ToVector(__m128 lanes) {
  Vector3 v;
  _mm_store_ps(&v.x, lanes);
  return v;
}

template <int x, int y, int z, int w>
inline __m128 Swizzle(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(w, z, y, x));
}

/// Hamilton product a * b on lanes: a.w b + a.x (w, -z, y, -x) + a.y (z, w, -x, -y) +
/// a.z (-y, x, w, -z) of b.
inline __m128 MulLanes(__m128 a, __m128 b) {
  const __m128 signsX = _mm_set_ps(-0.0f, 0.0f, -0.0f, 0.0f);
  const __m128 signsY = _mm_set_ps(-0.0f, -0.0f, 0.0f, 0.0f);
  const __m128 signsZ = _mm_set_ps(-0.0f, 0.0f, 0.0f, -0.0f);
  const __m128 byW = _mm_mul_ps(Swizzle<3, 3, 3, 3>(a), b);
  const __m128 byX = _mm_mul_ps(Swizzle<0, 0, 0, 0>(a), _mm_xor_ps(Swizzle<3, 2, 1, 0>(b), signsX));
  const __m128 byY = _mm_mul_ps(Swizzle<1, 1, 1, 1>(a), _mm_xor_ps(Swizzle<2, 3, 0, 1>(b), signsY));
  const __m128 byZ = _mm_mul_ps(Swizzle<2, 2, 2, 2>(a), _mm_xor_ps(Swizzle<1, 0, 3, 2>(b), signsZ));
  return _mm_add_ps(_mm_add_ps(byW, byX), _mm_add_ps(byY, byZ));
}

/// a x b over xyz on lanes (w lane 0 for finite input): (a b.yzx - a.yzx b).yzx.
inline __m128 CrossLanes(__m128 a, __m128 b) {
  const __m128 c = _mm_sub_ps(_mm_mul_ps(a, Swizzle<1, 2, 0, 3>(b)), _mm_mul_ps(Swizzle<1, 2, 0, 3>(a), b));
  return Swizzle<1, 2, 0, 3>(c);
}

/// v turned by the unit quaternion q (q v q*) as v + w t + q.xyz x t with t = 2 q.xyz x v:
/// about half the products of two Hamilton products. The w lane is v's.
inline __m128 RotateLanes(__m128 q, __m128 v) {
  const __m128 twice = CrossLanes(q, v);
  const __m128 t = _mm_add_ps(twice, twice);
  return _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(Swizzle<3, 3, 3, 3>(q), t)), CrossLanes(q, t));
}

}  // namespace zyn::ik
