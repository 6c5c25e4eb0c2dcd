#pragma once
// The four-lane product of a row vector and a matrix, shared by the render core and the
// light and screen effects.

#include "engine/core/math/Matrix.h"

namespace zyn {

/// out = v.x row 0 + v.y row 1 + v.z row 2 + v.w row 3: the four-lane row vector v * M.
inline void TransformVector4(Vector4* out, const Matrix& m, const Vector4& v) {
  Vector4 r;
  r.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + v.w * m.m[3][0];
  r.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + v.w * m.m[3][1];
  r.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + v.w * m.m[3][2];
  r.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + v.w * m.m[3][3];
  *out = r;
}

}  // namespace zyn
