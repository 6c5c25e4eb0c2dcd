#pragma once
// A four-lane point through a matrix with the point's own w: out = M0·x + M1·y + M2·z + M3·w
// (zyn::TransformPoint takes w as 1). The scene, the device's screen projection and the
// model and light code use it.

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

inline Vector4 TransformPointByMatrix(const Matrix& m, const Vector4& v) {
  Vector4 out;
  float* lanes[4] = {&out.x, &out.y, &out.z, &out.w};
  for (int j = 0; j < 4; ++j) *lanes[j] = m.m[0][j] * v.x + m.m[1][j] * v.y + m.m[2][j] * v.z + m.m[3][j] * v.w;
  return out;
}

}  // namespace zyn
