#pragma once
// The scratch matrix: one global matrix a drawer sets once and then transforms many points by
// (camera-space trails and the like). Main thread only; the drawer keeps it unchanged between
// its first and last point.
//
//   zyn::SetTempMatrix(camera);
//   zyn::Vector3 p = zyn::TransformByTempMatrix(worldPoint);

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// Stores m as the scratch matrix.
void SetTempMatrix(const Matrix& m);
/// x M[0] + y M[1] + z M[2] + M[3] with the scratch matrix (w of the result is M's row sums' w).
Vector3 TransformByTempMatrix(const Vector3& point);

}  // namespace zyn
