#pragma once
// Lane helpers shared by the math sources: loads and stores of the 16-byte math values and
// the reciprocal-square-root estimate. Internal to engine/core/math.

#include <xmmintrin.h>

#include "platform/processor/PortableMath.h"

namespace zyn::simd {

/// Loads the four lanes of an aligned math value (Vector3, Vector4, Quaternion, Euler, a matrix row).
template <typename T>
inline __m128 Load(const T& value) {
  static_assert(sizeof(T) == 16 && alignof(T) == 16);
  return _mm_load_ps(reinterpret_cast<const float*>(&value));
}

/// Stores four lanes into an aligned math value.
template <typename T>
inline void Store(T* out, __m128 lanes) {
  static_assert(sizeof(T) == 16 && alignof(T) == 16);
  _mm_store_ps(reinterpret_cast<float*>(out), lanes);
}

/// Broadcasts lane i of v into all four lanes.
template <int i>
inline __m128 Splat(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(i, i, i, i));
}

/// The reciprocal-square-root estimate of s, unrefined, in all four lanes.
inline __m128 FastRsqrtSplat(float s) { return _mm_set1_ps(InverseSqrtEstimate(s)); }

/// Four-lane dot product in lane 0, summed in lane order ((x + y) + z) + w.
inline __m128 Dot4(__m128 a, __m128 b) {
  const __m128 p = _mm_mul_ps(a, b);
  __m128 sum = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
  sum = _mm_add_ss(sum, _mm_movehl_ps(p, p));
  return _mm_add_ss(sum, _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 3, 3)));
}

/// Multiplies all four lanes of v by 1/sqrt(lane 0 of s), computed exactly.
inline __m128 MulByInverseSqrt(__m128 v, __m128 s) {
  return _mm_mul_ps(v, Splat<0>(_mm_div_ss(_mm_set_ss(1.0f), _mm_sqrt_ss(s))));
}

}  // namespace zyn::simd
