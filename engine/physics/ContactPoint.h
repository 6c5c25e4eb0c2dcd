#pragma once
// One contact point as contact generation finishes it and the contact manifold reads it.

#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsShape;

struct ContactPoint {
  Vector3 position;
  Vector3 relativeVelocity;  ///< body B's point velocity minus body A's
  Vector3 warmStart;         ///< impulse vector taken over from the contact cache
  PhysicsShape* shape1;      ///< the first shape (null for the static world)
  PhysicsShape* shape2;
  float separation;          ///< negative: penetration depth
  float restitution;
  float frictionBound;
  float softness;
};

}  // namespace zyn
