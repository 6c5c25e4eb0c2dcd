#pragma once
// The point of a physics shape's geometry closest to a world point (the point itself when it
// lies inside a sphere or capsule; the shape's position for kinds without a closest-point rule).

#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsShape;

Vector3 ClosestPointOnShape(const PhysicsShape& shape, const Vector3& p);

}  // namespace zyn
