#pragma once
// Axis-aligned boxes in the oriented-box record form: three axis rows scaled by the half
// extents, the centre in the fourth row.
//
//   zyn::Matrix box;
//   zyn::MakeAxisBoxFromMinMax(&box, boundsMin, boundsMax);

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// The least half extent a box keeps, so that it never collapses to a plane.
inline constexpr float kAxisBoxMinHalfExtent = 6.1035156e-05f;  // 2^-14

/// Rows {hx, 0, 0, 0}, {0, hy, 0, 0}, {0, 0, hz, 0} with each half extent raised to at least
/// kAxisBoxMinHalfExtent, then the centre as it stands. Returns box.
Matrix* MakeAxisBox(Matrix* box, const Vector3& centre, const Vector3& halfExtents);
/// MakeAxisBox of the half difference and the mid point of min and max, per component.
Matrix* MakeAxisBoxFromMinMax(Matrix* box, const Vector3& min, const Vector3& max);

}  // namespace zyn
