#pragma once
// The contacts of one candidate pair of shapes: the primitive test through the shape-pair
// table, then the finishing that puts the pair in working order (shape 2 always on a body,
// the less awake body second) and fills velocities, materials and friction bounds.
//
//   zyn::CollisionPair pair{a, b};
//   pair.count = zyn::CollidePrimitivePair(zyn::GetShapePairTable(), pair.contacts, zyn::kPairContacts, a, b);
//   zyn::FinishPairContacts(&pair, 1, params);

#include <cstdint>

#include "engine/physics/contacts/ContactPoint.h"

namespace zyn {

class PhysicsShape;
struct ShapePairTable;

/// Most contacts one dynamic pair keeps.
inline constexpr uint32_t kPairContacts = 4;

/// World values the finishing needs (copied into every job).
struct ContactParams {
  float gravityMagnitude;
  float softness;
};

/// One candidate pair of a step with room for its contacts.
struct CollisionPair {
  PhysicsShape* shapeA;
  PhysicsShape* shapeB;
  int32_t count;
  ContactPoint contacts[kPairContacts];
};

/// The table's test for the two shapes' entries, at most `capacity` contacts (no more than
/// kPairContacts), written as contact heads with normals from A to B and the primitive feature.
uint32_t CollidePrimitivePair(const ShapePairTable& table, ContactPoint* out, uint32_t capacity,
                              const PhysicsShape& a, const PhysicsShape& b);

/// Finishes every pair with contacts: working order (a swap negates the normals), relative
/// velocities, bodies and shapes, restitution, friction bound and softness.
void FinishPairContacts(CollisionPair* pairs, uint32_t count, const ContactParams& params);

}  // namespace zyn
