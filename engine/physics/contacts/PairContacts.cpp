/*
 * Produces a pair's contacts in two steps: a primitive test writes bare geometry, then finishing
 * orders the shapes and fills in what the solver reads. Finishing works on the pair in place, so
 * shapeA and shapeB may have changed places afterwards. Pairs without contacts are left untouched.
 */
#include "engine/physics/contacts/PairContacts.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/collision/geometry/ShapePairTable.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/shapes/PhysicsShape.h"

namespace zyn {

uint32_t CollidePrimitivePair(const ShapePairTable& table, ContactPoint* out, uint32_t capacity, const PhysicsShape& a,
                              const PhysicsShape& b) {
  if (a.collisionEntry == nullptr || b.collisionEntry == nullptr) return 0;
  ContactHead heads[kPairContacts];
  // Bounded by the local heads as well as by the caller's array.
  const uint32_t room = std::min(capacity, kPairContacts);
  const uint32_t count = CollideShapePair(table, heads, room, *a.collisionEntry, *b.collisionEntry);
  for (uint32_t i = 0; i < count; ++i) {
    ContactPoint& p = out[i];
    // Fields the test does not supply, the warm start among them, begin at zero.
    std::memset(static_cast<void*>(&p), 0, sizeof(p));
    p.position = heads[i].point;
    p.normal = heads[i].normal;
    p.separation = heads[i].separation;
    p.feature = kPrimitiveFeature;
  }
  return count;
}

namespace {

/// Shape B must have a body; with two bodies, B is the one less awake.
bool NeedsSwap(const PhysicsShape& a, const PhysicsShape& b) {
  if (b.body == nullptr) return true;
  // Wake levels 1 for A and 2 for B swap, so the body with level 1 becomes B; equal levels stay as
  // they are.
  return a.body != nullptr && b.body->wakeLevel > a.body->wakeLevel;
}

void FinishPair(CollisionPair& pair, const ContactParams& params) {
  if (NeedsSwap(*pair.shapeA, *pair.shapeB)) {
    std::swap(pair.shapeA, pair.shapeB);
    // Normals must keep pointing from A to B after the swap.
    for (int32_t i = 0; i < pair.count; ++i) pair.contacts[i].normal = phys::Neg(pair.contacts[i].normal);
  }
  PhysicsShape& a = *pair.shapeA;
  PhysicsShape& b = *pair.shapeB;
  // Two body-less shapes never reach here: candidate search needs one body in the pair.
  if (b.body == nullptr) return;
  const float restitution = std::min(a.restitution, b.restitution);
  const float friction = std::min(a.friction, b.friction);
  const float mass = a.body != nullptr ? std::min(a.body->mass, b.body->mass) : b.body->mass;
  // Shared over the contacts so that the manifold's sum gives the whole bound back: gravity 10,
  // mass 2 and friction 0.5 make 10, or 2.5 for each of four contacts.
  const float frictionBound = params.gravityMagnitude * mass * friction / static_cast<float>(pair.count);
  for (int32_t i = 0; i < pair.count; ++i) {
    ContactPoint& p = pair.contacts[i];
    b.body->GetPointVelocity(&p.relativeVelocity, p.position);
    if (a.body != nullptr) {
      Vector3 carried;
      a.body->GetPointVelocity(&carried, p.position);
      p.relativeVelocity = phys::Sub(p.relativeVelocity, carried);
    }
    p.bodyA = a.body;
    p.bodyB = b.body;
    p.shape1 = &a;
    p.shape2 = &b;
    p.solverSlot = -1;
    p.staticItem = nullptr;
    p.restitution = restitution;
    p.frictionBound = frictionBound;
    p.softness = params.softness;
  }
}

}  // namespace

void FinishPairContacts(CollisionPair* pairs, uint32_t count, const ContactParams& params) {
  for (uint32_t i = 0; i < count; ++i) {
    // Also keeps the division by the count in FinishPair away from zero.
    if (pairs[i].count > 0) FinishPair(pairs[i], params);
  }
}

}  // namespace zyn
