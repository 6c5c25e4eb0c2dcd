/*
 * Keeps one matrix in file-level state, the identity until SetTempMatrix replaces it, and
 * multiplies points by it as row vectors.
 */
#include "engine/core/math/TempMatrix.h"

namespace zyn {
namespace {

Matrix g_tempMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

}  // namespace

void SetTempMatrix(const Matrix& m) { g_tempMatrix = m; }

Vector3 TransformByTempMatrix(const Vector3& point) {
  const auto& m = g_tempMatrix.m;
  // The point's own w is not read; it counts as 1, so row 3 is added unscaled.
  return {point.x * m[0][0] + point.y * m[1][0] + point.z * m[2][0] + m[3][0],
          point.x * m[0][1] + point.y * m[1][1] + point.z * m[2][1] + m[3][1],
          point.x * m[0][2] + point.y * m[1][2] + point.z * m[2][2] + m[3][2],
          point.x * m[0][3] + point.y * m[1][3] + point.z * m[2][3] + m[3][3]};
}

}  // namespace zyn
