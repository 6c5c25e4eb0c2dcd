#pragma once
// A box turned by a rotation about its centre.

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct RotatedBox {
  Vector3 centre;
  Vector3 halfExtents;
  Quaternion rotation;
};

/// True when the boxes overlap or touch (a separating axis must leave a gap).
bool OrientedBoxesOverlap(const RotatedBox& a, const RotatedBox& b);

}  // namespace zyn
