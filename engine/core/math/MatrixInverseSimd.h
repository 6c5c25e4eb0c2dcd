#pragma once
// The SSE kernel of the general 4x4 inverse, kept inline so hot loops keep their rows in
// registers. Internal to engine/core/math.

#include <xmmintrin.h>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Simd.h"

namespace zyn::simd {

/// All sixteen lanes finite: x * 0 is 0 for a finite lane and NaN otherwise.
inline bool AllLanesFinite(__m128 r0, __m128 r1, __m128 r2, __m128 r3) {
  const __m128 zero = _mm_setzero_ps();
  const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(r0, zero), _mm_mul_ps(r1, zero)),
                                _mm_add_ps(_mm_mul_ps(r2, zero), _mm_mul_ps(r3, zero)));
  return _mm_movemask_ps(_mm_cmpord_ps(sum, sum)) == 0xF;
}

/// Writes the inverse of the matrix of rows m0-m3 (out may be that matrix); false with the
/// identity written when it is singular.
inline bool InvertRows(Matrix* out, __m128 m0, __m128 m1, __m128 m2, __m128 m3) {
  // Cramer's rule over the transposed matrix, four cofactors at a time: the pair products of
  // lanes 2 and 3 give the first eight cofactors, those of lanes 0 and 1 the last eight.
  // Lanes of the transpose, paired as the cofactor products need them.
  __m128 tmp = _mm_movelh_ps(m0, m1);
  __m128 row1 = _mm_movelh_ps(m2, m3);
  const __m128 row0 = _mm_shuffle_ps(tmp, row1, 0x88);
  row1 = _mm_shuffle_ps(row1, tmp, 0xDD);
  tmp = _mm_movehl_ps(m1, m0);
  __m128 row3 = _mm_movehl_ps(m3, m2);
  __m128 row2 = _mm_shuffle_ps(tmp, row3, 0x88);
  row3 = _mm_shuffle_ps(row3, tmp, 0xDD);

  __m128 minor0, minor1, minor2, minor3;
  tmp = _mm_mul_ps(row2, row3);
  tmp = _mm_shuffle_ps(tmp, tmp, 0xB1);
  minor0 = _mm_mul_ps(row1, tmp);
  minor1 = _mm_mul_ps(row0, tmp);
  tmp = _mm_shuffle_ps(tmp, tmp, 0x4E);
  minor0 = _mm_sub_ps(_mm_mul_ps(row1, tmp), minor0);
  minor1 = _mm_sub_ps(_mm_mul_ps(row0, tmp), minor1);
  minor1 = _mm_shuffle_ps(minor1, minor1, 0x4E);

  tmp = _mm_mul_ps(row1, row2);
  tmp = _mm_shuffle_ps(tmp, tmp, 0xB1);
  minor0 = _mm_add_ps(_mm_mul_ps(row3, tmp), minor0);
  minor3 = _mm_mul_ps(row0, tmp);
  tmp = _mm_shuffle_ps(tmp, tmp, 0x4E);
  minor0 = _mm_sub_ps(minor0, _mm_mul_ps(row3, tmp));
  minor3 = _mm_sub_ps(_mm_mul_ps(row0, tmp), minor3);
  minor3 = _mm_shuffle_ps(minor3, minor3, 0x4E);

  tmp = _mm_mul_ps(_mm_shuffle_ps(row1, row1, 0x4E), row3);
  tmp = _mm_shuffle_ps(tmp, tmp, 0xB1);
  row2 = _mm_shuffle_ps(row2, row2, 0x4E);
  minor0 = _mm_add_ps(_mm_mul_ps(row2, tmp), minor0);
  minor2 = _mm_mul_ps(row0, tmp);
  tmp = _mm_shuffle_ps(tmp, tmp, 0x4E);
  minor0 = _mm_sub_ps(minor0, _mm_mul_ps(row2, tmp));
  minor2 = _mm_sub_ps(_mm_mul_ps(row0, tmp), minor2);
  minor2 = _mm_shuffle_ps(minor2, minor2, 0x4E);

  tmp = _mm_mul_ps(row0, row1);
  tmp = _mm_shuffle_ps(tmp, tmp, 0xB1);
  minor2 = _mm_add_ps(_mm_mul_ps(row3, tmp), minor2);
  minor3 = _mm_sub_ps(_mm_mul_ps(row2, tmp), minor3);
  tmp = _mm_shuffle_ps(tmp, tmp, 0x4E);
  minor2 = _mm_sub_ps(_mm_mul_ps(row3, tmp), minor2);
  minor3 = _mm_sub_ps(minor3, _mm_mul_ps(row2, tmp));

  tmp = _mm_mul_ps(row0, row3);
  tmp = _mm_shuffle_ps(tmp, tmp, 0xB1);
  minor1 = _mm_sub_ps(minor1, _mm_mul_ps(row2, tmp));
  minor2 = _mm_add_ps(_mm_mul_ps(row1, tmp), minor2);
  tmp = _mm_shuffle_ps(tmp, tmp, 0x4E);
  minor1 = _mm_add_ps(_mm_mul_ps(row2, tmp), minor1);
  minor2 = _mm_sub_ps(minor2, _mm_mul_ps(row1, tmp));

  tmp = _mm_mul_ps(row0, row2);
  tmp = _mm_shuffle_ps(tmp, tmp, 0xB1);
  minor1 = _mm_add_ps(_mm_mul_ps(row3, tmp), minor1);
  minor3 = _mm_sub_ps(minor3, _mm_mul_ps(row1, tmp));
  tmp = _mm_shuffle_ps(tmp, tmp, 0x4E);
  minor1 = _mm_sub_ps(minor1, _mm_mul_ps(row3, tmp));
  minor3 = _mm_add_ps(_mm_mul_ps(row1, tmp), minor3);

  // det = sum over the rows of m[i][0] times its cofactor.
  __m128 det = _mm_mul_ps(row0, minor0);
  det = _mm_add_ps(_mm_shuffle_ps(det, det, 0x4E), det);
  det = _mm_add_ss(_mm_shuffle_ps(det, det, 0xB1), det);
  __m128 inverseDet = _mm_div_ss(_mm_set_ss(1.0f), det);
  inverseDet = _mm_shuffle_ps(inverseDet, inverseDet, 0x00);
  minor0 = _mm_mul_ps(inverseDet, minor0);
  minor1 = _mm_mul_ps(inverseDet, minor1);
  minor2 = _mm_mul_ps(inverseDet, minor2);
  minor3 = _mm_mul_ps(inverseDet, minor3);

  // A zero determinant makes 1/det infinite, and with it every element non-finite.
  if (!AllLanesFinite(minor0, minor1, minor2, minor3)) {
    for (int i = 0; i < 4; ++i) _mm_store_ps(out->m[i], Load(kIdentityRows[i]));
    return false;
  }
  _mm_store_ps(out->m[0], minor0);
  _mm_store_ps(out->m[1], minor1);
  _mm_store_ps(out->m[2], minor2);
  _mm_store_ps(out->m[3], minor3);
  return true;
}

}  // namespace zyn::simd
