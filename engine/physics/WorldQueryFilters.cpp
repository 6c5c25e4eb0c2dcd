/*
 * Decides which entries the physics world's casts and sweeps may meet; true lets the entry
 * through. The cast filters allow an entry when the shape, body or model they would judge by is
 * absent, whereas SweepPairFilter refuses an entry without a shape. They keep no state: what a
 * sweep needs arrives through its context pointer.
 */
#include "engine/physics/WorldQueryFilters.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/rays/RayFilters.h"
#include "engine/physics/BodiesJoined.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/shapes/ShapeOwnerChecks.h"

namespace zyn {
namespace {

/// Surface types of moving body-less shapes that sweeping bodies pass through.
constexpr uint8_t kPassThroughSurfaceA = 7;
constexpr uint8_t kPassThroughSurfaceB = 9;

// Without a shape user or a primitive there is no surface to read, so the entry does not count as
// pass-through and the sweep goes on to its other tests.
bool PassThroughTrigger(const CollisionGeomEntry& entry) {
  if ((entry.flags & CollisionGeomEntry::kMovingBodyless) == 0) return false;
  Instance* instance = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  if (!GetEntryInstances().GetShapeUser(entry, &instance, &primitive) || primitive == nullptr) return false;
  const uint8_t surface = CollisionPrimRef::GetSurfaceType(*primitive);
  return surface == kPassThroughSurfaceA || surface == kPassThroughSurfaceB;
}

}  // namespace

bool ObjectMaskFilter(const StaticCollisionItem& item, uint32_t flags) {
  return item.model == nullptr || StaticRayFilterAllows(*item.model, flags);
}

bool ExcludedBodyFilter(CollisionGeomEntry* entry) {
  const PhysicsShape* shape = static_cast<const PhysicsShape*>(entry->owner);
  // Null is ruled out from left to right before the flags are read, so only a shape with a body
  // can be refused.
  return shape == nullptr || shape->body == nullptr || (shape->body->flags & PhysicsBody::kExcluded) == 0;
}

bool ShapeClassQueryFilter(const CollisionGeomEntry& entry, uint32_t flags) {
  const auto* shape = static_cast<const PhysicsShape*>(entry.owner);
  if (shape == nullptr) return true;
  return DynamicRayFilterAllows(entry, shape->collisionClass, flags) && ShapeOwnerRayAllows(*shape, flags);
}

// The context must point to a SweepPairContext whose shape and world are set, as both are used
// unchecked. The tests run as a chain of refusals, and the class filter is asked last.
bool SweepPairFilter(CollisionGeomEntry* other, void* context) {
  const auto& sweep = *static_cast<const SweepPairContext*>(context);
  const PhysicsShape& shape = *sweep.shape;
  const CollisionGeomEntry* own = shape.collisionEntry;
  // A swept shape that has no collision entry of its own meets nothing.
  if (own == nullptr || !sweep.sweptBox.Overlaps(other->ComputeBounds())) return false;
  if (PassThroughTrigger(*other)) return false;
  auto* otherShape = static_cast<PhysicsShape*>(other->owner);
  // Also rules out the swept shape itself and a null owner, so otherShape can be dereferenced from
  // here on.
  if ((other->flags & CollisionGeomEntry::kDynamicPairs) == 0 || otherShape == &shape || otherShape == nullptr) {
    return false;
  }
  // The null test matters: without it, two body-less shapes would count as parts of the same body.
  if (shape.body != nullptr && otherShape->body == shape.body) return false;
  if (sweep.bodilessOnly && otherShape->body != nullptr) return false;
  if (BodiesJoined(shape.body, otherShape->body)) return false;
  const PairFilterFunction filter = sweep.world->GetPairFilter(shape.collisionClass, otherShape->collisionClass);
  // A class pair with no filter may meet. The filter receives the shapes in the same order as the
  // classes it was looked up by, swept shape first.
  return filter == nullptr || filter(0, sweep.shape, otherShape);
}

}  // namespace zyn
