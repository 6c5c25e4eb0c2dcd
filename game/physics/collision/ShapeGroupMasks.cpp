/*
 * Converts between three raw mask words and the filter stored on a shape's collision entry.
 */
#include "game/physics/collision/ShapeGroupMasks.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/shapes/PhysicsShape.h"

namespace zyn {

void SetShapeGroupMasks(PhysicsShape* shape, const uint32_t masks[3]) {
  if (shape == nullptr || shape->collisionEntry == nullptr) return;
  shape->collisionEntry->filter = FromFilterWords({masks[0], masks[1], static_cast<int32_t>(masks[2])});
}

void GroupMasksFromFilterWords(const CollisionFilterWords& words, uint32_t masks[3]) {
  masks[0] = words.masks;
  masks[1] = words.category;
  // The signed group travels as its bit pattern: -1 becomes 0xFFFFFFFF here, and
  // SetShapeGroupMasks casts it back to -1.
  masks[2] = static_cast<uint32_t>(words.group);
}

}  // namespace zyn
