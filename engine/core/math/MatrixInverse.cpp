/*
 * Inverts transforms by transposing their 3x3 part instead of computing cofactors, which holds for
 * perpendicular unit axes. Results are built in a local matrix, so out may alias the source.
 */
#include "engine/core/math/MatrixInverse.h"

#include <cmath>

namespace zyn {

void MatrixOrthoInverse(Matrix* out, const Matrix& m) {
  const float tx = m.m[3][0], ty = m.m[3][1], tz = m.m[3][2];
  Matrix result;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) result.m[i][j] = m.m[j][i];
    result.m[i][3] = 0.0f;
  }
  // Projects the translation on each source axis: the rotation must be undone on the offset too.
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

void MatrixInverseNoScale(Matrix* out, const Matrix& m) {
  Matrix unscaled = m;
  for (int j = 0; j < 3; ++j) {
    // Lengths come from m, since unscaled is changing; a zero-length row would divide by zero.
    const float length = std::sqrt(m.m[j][0] * m.m[j][0] + m.m[j][1] * m.m[j][1] + m.m[j][2] * m.m[j][2]);
    for (auto& row : unscaled.m) row[j] /= length;
  }
  MatrixOrthoInverse(out, unscaled);
}

}  // namespace zyn
