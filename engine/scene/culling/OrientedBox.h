#pragma once
// The oriented box of the culling code, four rows: three half-axis vectors (each an edge
// direction scaled by the half size along it, mutually perpendicular), then the centre.
// The rows' fourth words take no part in the geometry; the oriented-box culling volume and
// the terrain node share this layout.
//
//   zyn::OrientedBox box;
//   zyn::OrientedBox::SetFromAabb(&box, centre, halfExtents);

#include "engine/core/math/Vector.h"

namespace zyn {

struct alignas(16) OrientedBox {
  Vector4 axes[3];
  Vector4 centre;

  /// The box of an axis-aligned box: identity axes scaled by the half extent, each raised
  /// to at least 2^-14 so the box never collapses, and the centre as given.
  static void SetFromAabb(OrientedBox* out, const Vector4& centre, const Vector4& halfExtents);
};

static_assert(sizeof(OrientedBox) == 64);

/// An axis-aligned box as centre and non-negative half extents.
struct alignas(16) CentreExtentBox {
  Vector4 centre;
  Vector4 halfExtents;
};

}  // namespace zyn
