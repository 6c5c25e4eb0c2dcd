#pragma once
// One contact point as contact generation finishes it and the contact manifold reads it. The
// first fields are what every pair test writes; the rest is filled when the pair is finished.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsBody;
class PhysicsShape;
struct StaticCollisionItem;

/// The feature word of a contact from a primitive pair (mesh contacts carry a triangle index).
inline constexpr uint32_t kPrimitiveFeature = 0xffff;

struct ContactPoint {
  Vector3 position;
  Vector3 normal;            ///< from shape 1 towards shape 2 once finished
  float separation;          ///< negative: penetration depth
  uint32_t feature;          ///< triangle index against a mesh, else kPrimitiveFeature
  uint32_t extra[2];         ///< test-specific words, carried unchanged
  Vector3 relativeVelocity;  ///< body B's point velocity minus body A's
  Vector3 warmStart;         ///< impulse vector taken over from the contact cache
  PhysicsBody* bodyA;        ///< null for the static world or a body-less shape
  PhysicsBody* bodyB;        ///< never null for contacts that reach the solver
  PhysicsShape* shape1;      ///< the first shape (null for the static world)
  PhysicsShape* shape2;
  int32_t solverSlot;        ///< -1 when produced
  StaticCollisionItem* staticItem;
  float restitution;
  float frictionBound;
  float softness;
};

}  // namespace zyn
