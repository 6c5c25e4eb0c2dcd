/*
 * Decides in two stages which shapes may collide: one test picks the shapes that begin a search,
 * and the other judges each shape found against the first, running the flag, body, filter and
 * joint tests before the world's own pair filter.
 */
#include "engine/physics/PairCandidates.h"

#include "engine/collision/BroadPhaseHandle.h"
#include "engine/collision/CollisionFilter.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/BodiesJoined.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace zyn {

bool StartsPairs(const PhysicsShape& shape) {
  const CollisionGeomEntry* entry = shape.collisionEntry;
  if (entry == nullptr || (entry->flags & CollisionGeomEntry::kDynamicPairs) == 0) return false;
  if (entry->handle == nullptr || (entry->handle->flags & kHandleStaticBody) != 0) return false;
  return shape.body != nullptr && (shape.body->flags & (PhysicsBody::kAsleep | PhysicsBody::kExcluded)) == 0;
}

bool MayPair(const PhysicsWorld& world, PhysicsShape& first, PhysicsShape& other) {
  const CollisionGeomEntry* a = first.collisionEntry;
  const CollisionGeomEntry* b = other.collisionEntry;
  if (a == nullptr || b == nullptr) return false;
  if ((b->flags & CollisionGeomEntry::kMovingBodyless) != 0 || (b->flags & CollisionGeomEntry::kDynamicPairs) == 0) {
    return false;
  }
  // Two shapes of one body never pair. A shape without a body skips this test and goes on to the
  // filters.
  if (other.body != nullptr && (other.body == first.body || (other.body->flags & PhysicsBody::kExcluded) != 0)) {
    return false;
  }
  if (!CollisionFilterAllows(a->filter, b->filter)) return false;
  if (BodiesJoined(first.body, other.body)) return false;
  const PairFilterFunction filter = world.GetPairFilter(first.collisionClass, other.collisionClass);
  if (filter == nullptr) return true;
  // A bodyless shape is passed as the first argument, so a filter needs to look for a missing body
  // only there.
  return other.body != nullptr ? filter(0, &first, &other) : filter(0, &other, &first);
}

}  // namespace zyn
