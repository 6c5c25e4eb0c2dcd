#include "engine/core/math/MatrixInverse.h"

#include <cmath>

namespace zyn {

namespace {

// All sixteen lanes finite: x - x is 0 for a finite lane and NaN otherwise.
bool AllFinite(__m128 r0, __m128 r1, __m128 r2, __m128 r3) {
  const __m128 d0 = _mm_sub_ps(r0, r0), d1 = _mm_sub_ps(r1, r1);
  const __m128 d2 = _mm_sub_ps(r2, r2), d3 = _mm_sub_ps(r3, r3);
  const __m128 ordered = _mm_and_ps(_mm_and_ps(_mm_cmpord_ps(d0, d0), _mm_cmpord_ps(d1, d1)),
                                    _mm_and_ps(_mm_cmpord_ps(d2, d2), _mm_cmpord_ps(d3, d3)));
  return _mm_movemask_ps(ordered) == 0xF;
}

}  // namespace

void MatrixOrthoInverse(Matrix* out, const Matrix& m) {
  const float tx = m.m[3][0], ty = m.m[3][1], tz = m.m[3][2];
  Matrix result;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) result.m[i][j] = m.m[j][i];
    result.m[i][3] = 0.0f;
  }
  for (int i = 0; i < 3; ++i) result.m[3][i] = -(tx * m.m[i][0] + ty * m.m[i][1] + tz * m.m[i][2]);
  result.m[3][3] = 1.0f;
  *out = result;
}

void MatrixTranspose3x3(Matrix* out, const Matrix& m) {
  Matrix result;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) result.m[i][j] = m.m[j][i];
    result.m[i][3] = 0.0f;
  }
  result.m[3][0] = result.m[3][1] = result.m[3][2] = 0.0f;
  result.m[3][3] = 1.0f;
  *out = result;
}

bool MatrixInverse(Matrix* out, const Matrix& m) {
  // Cramer's rule over the transposed matrix, four cofactors at a time: the pair products of
  // lanes 2 and 3 give the first eight cofactors, those of lanes 0 and 1 the last eight.
  const float* src = &m.m[0][0];
  __m128 tmp = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(src)),
                            reinterpret_cast<const __m64*>(src + 4));
  __m128 row1 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(src + 8)),
                             reinterpret_cast<const __m64*>(src + 12));
  const __m128 row0 = _mm_shuffle_ps(tmp, row1, 0x88);
  row1 = _mm_shuffle_ps(row1, tmp, 0xDD);
  tmp = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(src + 2)),
                     reinterpret_cast<const __m64*>(src + 6));
  __m128 row3 = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(src + 10)),
                             reinterpret_cast<const __m64*>(src + 14));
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

  if (_mm_cvtss_f32(det) == 0.0f || !AllFinite(minor0, minor1, minor2, minor3)) {
    out->SetIdentity();
    return false;
  }
  _mm_store_ps(out->m[0], minor0);
  _mm_store_ps(out->m[1], minor1);
  _mm_store_ps(out->m[2], minor2);
  _mm_store_ps(out->m[3], minor3);
  return true;
}

bool MatrixInverseRotation(Matrix* out, const Matrix& m) {
  Matrix rotation = m;
  for (int i = 0; i < 3; ++i) rotation.m[i][3] = 0.0f;
  rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
  rotation.m[3][3] = 1.0f;
  return MatrixInverse(out, rotation);
}

bool MatrixInverseAffine(Matrix* out, const Matrix& m) {
  Matrix affine = m;
  for (int i = 0; i < 3; ++i) affine.m[i][3] = 0.0f;
  affine.m[3][3] = 1.0f;
  return MatrixInverse(out, affine);
}

void MatrixInverseNoScale(Matrix* out, const Matrix& m) {
  Matrix unscaled = m;
  for (int j = 0; j < 3; ++j) {
    const float length = std::sqrt(m.m[j][0] * m.m[j][0] + m.m[j][1] * m.m[j][1] + m.m[j][2] * m.m[j][2]);
    for (auto& row : unscaled.m) row[j] /= length;
  }
  MatrixOrthoInverse(out, unscaled);
}

}  // namespace zyn
