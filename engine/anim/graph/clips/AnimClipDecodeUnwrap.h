#pragma once
// The rotation unwrap of a clip decode: before two frames' rotation vectors are interpolated,
// the first is moved by whole turns toward the second so the interpolation takes the short way.
// The decode and its table share these operations, so a table can record, per channel and
// frame, where the unwrap leaves the rotation as it is, and the decode skips it there with the
// same bits. Exact square roots and divisions: the result is the same on every CPU.

#include <cmath>
#include <emmintrin.h>

namespace zyn {

/// One turn in radians.
inline constexpr float kUnwrapTurn = 6.2831855f;
/// Rotation vectors whose components are all below this count as no rotation.
inline constexpr float kUnwrapNearZeroRotation = 1.0f / 16384.0f;
/// The unwrap moves the first rotation only when the step between them, in turns, squared, exceeds this.
inline constexpr float kUnwrapStepTurnsSquared = 0.25f;

template <int lane>
float UnwrapLane(__m128 v) {
  return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(lane, lane, lane, lane)));
}

/// Squared length, in turns, of the step from rotation vector a to b (x, y, z lanes).
inline float RotationStepTurnsSquared(__m128 a, __m128 b) {
  const __m128 dv = _mm_div_ps(_mm_sub_ps(b, a), _mm_set1_ps(kUnwrapTurn));
  const float dx = UnwrapLane<0>(dv), dy = UnwrapLane<1>(dv), dz = UnwrapLane<2>(dv);
  return dx * dx + dy * dy + dz * dz;
}

/// True when the unwrap from a to b changes a (NaN steps change nothing).
inline bool UnwrapMovesRotation(float stepTurnsSquared) { return stepTurnsSquared > kUnwrapStepTurnsSquared; }

inline float ExactRotationLength(__m128 v) {
  const float x = UnwrapLane<0>(v), y = UnwrapLane<1>(v), z = UnwrapLane<2>(v);
  return std::sqrt(x * x + y * y + z * z);
}

/// Moves rotation vector a by whole turns toward b.
inline __attribute__((always_inline)) void UnwrapRotation(__m128* a, __m128 b) {
  const float s2 = RotationStepTurnsSquared(*a, b);
  if (!UnwrapMovesRotation(s2)) return;
  if (std::fabs(UnwrapLane<0>(*a)) < kUnwrapNearZeroRotation &&
      std::fabs(UnwrapLane<1>(*a)) < kUnwrapNearZeroRotation &&
      std::fabs(UnwrapLane<2>(*a)) < kUnwrapNearZeroRotation) {
    *a = _mm_mul_ps(b, _mm_set1_ps(kUnwrapTurn / ExactRotationLength(b)));
    return;
  }
  const float turns = std::trunc(std::sqrt(s2) + 0.5f);
  const float scale = kUnwrapTurn * turns / ExactRotationLength(*a);
  *a = _mm_sub_ps(*a, _mm_mul_ps(*a, _mm_set1_ps(scale)));
}

}  // namespace zyn
