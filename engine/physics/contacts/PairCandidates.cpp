/*
 * Collects the shapes that start pairs into `active`, then walks that array while it may still
 * grow, adding the overlaps that MayPair allows. Waking a jointed body appends its shapes to the
 * same array, so they are searched in the same pass. The kHandlePairsDone flag on the broad-phase
 * handles keeps a pair from being added from both sides.
 */
#include "engine/physics/contacts/PairCandidates.h"

#include <algorithm>

#include "engine/collision/broadphase/BroadPhaseHandle.h"
#include "engine/collision/rays/CollisionFilter.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/broadphase/BoundingTree.h"
#include "engine/physics/BodiesJoined.h"
#include "engine/physics/contacts/CollisionPairs.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeOwnerChecks.h"

namespace zyn {

bool StartsPairs(const PhysicsShape& shape) {
  const CollisionGeomEntry* entry = shape.collisionEntry;
  if (entry == nullptr || (entry->flags & CollisionGeomEntry::kDynamicPairs) == 0) return false;
  if (entry->handle == nullptr || (entry->handle->flags & kHandleStaticBody) != 0) return false;
  return shape.body != nullptr && (shape.body->flags & (PhysicsBody::kAsleep | PhysicsBody::kExcluded)) == 0 &&
         OwnerTakesContacts(shape);
}

// Rules that need only flags and bodies come first, the world's class filter last. A body-less
// `other` can pass, since `first` brings the body.
bool MayPair(const PhysicsWorld& world, PhysicsShape& first, PhysicsShape& other) {
  const CollisionGeomEntry* a = first.collisionEntry;
  const CollisionGeomEntry* b = other.collisionEntry;
  if (a == nullptr || b == nullptr) return false;
  if ((b->flags & CollisionGeomEntry::kMovingBodyless) != 0 || (b->flags & CollisionGeomEntry::kDynamicPairs) == 0) {
    return false;
  }
  // Shapes on one body do not collide with each other.
  if (other.body != nullptr && (other.body == first.body || (other.body->flags & PhysicsBody::kExcluded) != 0)) {
    return false;
  }
  if (!OwnerTakesContacts(other)) return false;
  if (!CollisionFilterAllows(a->filter, b->filter)) return false;
  if (BodiesJoined(first.body, other.body)) return false;
  const PairFilterFunction filter = world.GetPairFilter(first.collisionClass, other.collisionClass);
  if (filter == nullptr) return true;
  // The shape without a body goes first, the same order that finishing gives the pair.
  return other.body != nullptr ? filter(0, &first, &other) : filter(0, &other, &first);
}

}  // namespace zyn

namespace zyn {
namespace {

/// Wakes the sleeping bodies jointed to `body` and appends their placed shapes.
void WakeJointed(PhysicsBody* body, PhysicsShape** active, uint32_t* count, uint32_t capacity) {
  for (JointNode* node = body->jointNodes; node != nullptr; node = node->next) {
    PhysicsBody* other = node->other;
    if (other == nullptr || (other->flags & PhysicsBody::kAsleep) == 0) continue;
    // Cleared before the shapes are appended, so a body reached through two joints is appended
    // once. When `active` is full the body is still woken, but its remaining shapes are not added.
    other->flags &= ~PhysicsBody::kAsleep;
    for (PhysicsShape* shape = other->shapes; shape != nullptr && *count < capacity; shape = shape->nextOnBody) {
      if (shape->collisionEntry != nullptr && shape->collisionEntry->handle != nullptr) active[(*count)++] = shape;
    }
  }
}

}  // namespace

uint32_t FindCollisionPairs(PhysicsWorld& world, CollisionPairs& pairs, PhysicsShape** active, uint32_t capacity) {
  uint32_t count = 0;
  for (PhysicsShape* shape = world.ActiveShapes(); shape != nullptr; shape = shape->nextActive) {
    BroadPhaseHandle* handle = shape->collisionEntry != nullptr ? shape->collisionEntry->handle : nullptr;
    // Cleared for the whole active list before any walk; a flag left from the last step would hide
    // pairs in this one.
    if (handle != nullptr) handle->flags &= ~kHandlePairsDone;
    if (StartsPairs(*shape) && handle->partners != nullptr && count < capacity) active[count++] = shape;
  }
  // Admitted shapes are walked newest first.
  std::reverse(active, active + count);
  // `count` can rise inside the loop, so waking spreads along a chain of joints: A wakes B, and
  // B's turn wakes C.
  for (uint32_t i = 0; i < count; ++i) {
    PhysicsShape* shape = active[i];
    WakeJointed(shape->body, active, &count, capacity);
    BroadPhaseHandle* handle = shape->collisionEntry->handle;
    for (const BroadPhasePartner* partner = handle->partners; partner != nullptr; partner = partner->next) {
      // That shape's own walk has already judged this overlap. If X and Y list each other and X
      // goes first, X adds the pair and Y skips it.
      if ((partner->other->flags & kHandlePairsDone) != 0) continue;
      auto* entry = static_cast<CollisionGeomEntry*>(partner->other->item->owner);
      auto* other = static_cast<PhysicsShape*>(entry->owner);
      if (other == nullptr || !MayPair(world, *shape, *other)) continue;
      pairs.Add(shape, other);
    }
    handle->flags |= kHandlePairsDone;
  }
  return count;
}

}  // namespace zyn
