#pragma once
// The filters the physics world installs in its collision world: casts meet static items by
// their model's flag words and shapes by their entry and collision class.

#include <cstdint>

namespace zyn {

struct CollisionGeomEntry;
struct StaticCollisionItem;

/// The static rules over the item's model words for a cast with these flags.
bool ObjectMaskFilter(const StaticCollisionItem& item, uint32_t flags);
/// The dynamic rules over a shape's entry and collision class; an entry without a shape
/// has no class to refuse it by.
bool ShapeClassQueryFilter(const CollisionGeomEntry& entry, uint32_t flags);

}  // namespace zyn
