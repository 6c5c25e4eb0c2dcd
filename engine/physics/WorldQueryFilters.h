#pragma once
// The filters the physics world installs in its collision world: casts meet static items by
// their model's flag words and shapes by their entry and collision class, and no query meets
// the shapes of an excluded body; a shape swept to its new place meets only the shapes it
// could touch.

#include <cstdint>

#include "engine/collision/geometry/Aabb.h"

namespace zyn {

struct CollisionGeomEntry;
struct StaticCollisionItem;
class PhysicsShape;
class PhysicsWorld;

/// What the sweep filter knows of the shape being swept: the box its sweep covers, and
/// whether it meets only the static world's body-less shapes.
struct SweepPairContext {
  PhysicsWorld* world;
  PhysicsShape* shape;
  Aabb sweptBox;
  bool bodilessOnly;
};

/// The static rules over the item's model words for a cast with these flags.
bool ObjectMaskFilter(const StaticCollisionItem& item, uint32_t flags);
/// The dynamic rules over a shape's entry and collision class, then its owner's; an entry
/// without a shape has no class to refuse it by.
bool ShapeClassQueryFilter(const CollisionGeomEntry& entry, uint32_t flags);
/// False for an entry whose shape belongs to an excluded body: no segment query meets it.
bool ExcludedBodyFilter(CollisionGeomEntry* entry);
/// Whether the swept shape (context: a SweepPairContext) may meet the other entry: its box
/// meets the swept box, it takes dynamic pairs and is no moving trigger of surface 7 or 9,
/// the shapes and bodies differ and are not jointed apart, and the class filter agrees.
bool SweepPairFilter(CollisionGeomEntry* other, void* context);

}  // namespace zyn
