#pragma once
// Inverses of 4x4 matrices.
//
//   zyn::Matrix worldToLocal;
//   zyn::MatrixOrthoInverse(&worldToLocal, localToWorld);       // rigid transforms: fast
//   if (!zyn::MatrixInverse(&inverse, projection)) { ... }      // anything else: reports singular
//
// All write a new matrix into out (out may alias the source). Unless stated, the w lanes of
// rows 0-2 become 0 and element [3][3] becomes 1.

#include <emmintrin.h>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/MatrixInverseSimd.h"

namespace zyn {

/// Inverse of a rigid transform: the transposed rotation and translation lane i = -(t . row i).
void MatrixOrthoInverse(Matrix* out, const Matrix& m);
/// The transposed 3x3 part with zero translation.
void MatrixTranspose3x3(Matrix* out, const Matrix& m);
/// General inverse of all 16 elements by cofactors. A singular matrix (zero or non-finite
/// determinant, or an inverse that is not finite) returns false and writes the identity.
inline bool MatrixInverse(Matrix* out, const Matrix& m) {
  return simd::InvertRows(out, _mm_load_ps(m.m[0]), _mm_load_ps(m.m[1]), _mm_load_ps(m.m[2]), _mm_load_ps(m.m[3]));
}

/// Inverse of the 3x3 part alone (w lanes cleared, row 3 = (0, 0, 0, 1)); false when singular.
inline bool MatrixInverseRotation(Matrix* out, const Matrix& m) {
  const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
  return simd::InvertRows(out, _mm_and_ps(_mm_load_ps(m.m[0]), xyz), _mm_and_ps(_mm_load_ps(m.m[1]), xyz),
                          _mm_and_ps(_mm_load_ps(m.m[2]), xyz), _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f));
}

/// Inverse of m taken as affine (w lanes of rows 0-2 = 0, [3][3] = 1); false when singular.
inline bool MatrixInverseAffine(Matrix* out, const Matrix& m) {
  const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
  const __m128 translation = _mm_or_ps(_mm_and_ps(_mm_load_ps(m.m[3]), xyz), _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f));
  return simd::InvertRows(out, _mm_and_ps(_mm_load_ps(m.m[0]), xyz), _mm_and_ps(_mm_load_ps(m.m[1]), xyz),
                          _mm_and_ps(_mm_load_ps(m.m[2]), xyz), translation);
}
/// Drops a uniform scale: each column j divided by the xyz length of row j, then the rigid inverse.
void MatrixInverseNoScale(Matrix* out, const Matrix& m);

}  // namespace zyn
