#pragma once
// The solver's record of the contact between two bodies (or a body and the static world):
// up to four points on one normal. Set decides its rows, friction bound and warm starts;
// BuildRows writes one row per point, two friction rows at the centroid and a twist row.
//
//   zyn::ContactManifold* manifold = world.AllocContact();
//   if (manifold) manifold->Set(bodyA, bodyB, points, count, normal, friction, h);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/physics/solver/ConstraintRows.h"
#include "engine/physics/PhysicsStepParams.h"

namespace zyn {

class PhysicsBody;
class PhysicsShape;
class ContactManifold;
struct ContactPoint;

/// One entry of a body's contact list.
struct ContactNode {
  ContactManifold* manifold;
  PhysicsBody* other;
  ContactNode* next;
};

/// The friction directions of a normal; the same two for the same normal everywhere.
void ManifoldTangents(const Vector3& normal, Vector3* t1, Vector3* t2);

class ContactManifold {
 public:
  static constexpr uint32_t kMaxPoints = 4;
  static constexpr uint32_t kMaxRows = kMaxPoints + 3;
  static constexpr uint8_t kPointCountMask = 0x0f;
  static constexpr uint8_t kVisited = 0x10;
  static constexpr uint8_t kSliding = 0x40;
  static constexpr uint8_t kBodyATakesPart = 0x80;

  /// Fills the manifold from count (1-4) points; mu is the friction coefficient, h the
  /// step's dt for a body against the static world (0 for two bodies).
  void Set(PhysicsBody* a, PhysicsBody* b, const ContactPoint* points, uint32_t count, const Vector3& normal,
           float mu, float h);
  /// Writes rowCount rows from row first on.
  void BuildRows(ConstraintRows& rows, uint32_t first, const PhysicsStepParams& params) const;
  uint32_t PointCount() const { return flags & kPointCountMask; }
  bool BodyATakesPart() const { return (flags & kBodyATakesPart) != 0; }

  Vector3 points[kMaxPoints];  ///< w: separation
  Vector3 normal;
  float approachSpeed[kMaxPoints];
  float restitution;
  float frictionBound;
  float softness;
  ContactNode nodeA;
  ContactNode nodeB;
  float cachedImpulses[8];
  PhysicsBody* bodyA;
  PhysicsBody* bodyB;
  PhysicsShape* shapesA[kMaxPoints];
  PhysicsShape* shapesB[kMaxPoints];
  uint8_t rowCount;
  uint8_t flags;

 private:
  Vector3 Centroid() const;
};

}  // namespace zyn
