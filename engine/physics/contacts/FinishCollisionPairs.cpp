/*
 * Takes the collided pairs in order on the calling thread and turns each accepted one into a
 * manifold. Contacts pass through the cache lookup, the class handler and the global callback
 * before Set copies what it needs. Waking comes first, so a pair that is refused or finds no
 * manifold has still woken its body B.
 */
#include "engine/physics/contacts/FinishCollisionPairs.h"

#include <algorithm>

#include "engine/physics/contacts/CollisionPairs.h"
#include "engine/physics/contacts/ContactManifold.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

uint32_t FinishCollisionPairs(PhysicsWorld& world, CollisionPairs& pairs) {
  // The jobs write the counts and contacts read below.
  pairs.WaitAll();
  uint32_t manifolds = 0;
  for (uint32_t i = 0; i < pairs.Count(); ++i) {
    CollisionPair& pair = pairs.At(i);
    if (pair.count <= 0) continue;
    PhysicsShape& a = *pair.shapeA;
    PhysicsShape& b = *pair.shapeB;
    const uint32_t count = static_cast<uint32_t>(pair.count);
    if (a.body != nullptr && b.body->IsAsleep() && a.body->wakeLevel >= b.body->wakeLevel) {
      b.body->flags &= ~PhysicsBody::kAsleep;
    }
    for (uint32_t k = 0; k < count; ++k) {
      pair.contacts[k].bodyA = a.body;
      pair.contacts[k].bodyB = b.body;
    }
    world.FindCachedContacts(pair.contacts, count);
    const PairContactHandler handler = world.GetPairContactHandler(a.collisionClass, b.collisionClass);
    const bool accepted = handler == nullptr || handler(pair.contacts, count);
    // Told of refused pairs too, with the verdict.
    if (world.globalContactCallback != nullptr) world.globalContactCallback(pair.contacts, count, accepted);
    if (!accepted) continue;
    ContactManifold* manifold = world.AllocContact();
    if (manifold == nullptr) continue;
    // The first contact's normal serves the whole manifold. An h of 0 turns off Set's stopping
    // limit on friction.
    manifold->Set(a.body, b.body, pair.contacts, count, pair.contacts[0].normal, std::min(a.friction, b.friction), 0.0f);
    ++manifolds;
  }
  return manifolds;
}

}  // namespace zyn
