/*
 * Carries the three group masks between 32-bit words and a collision filter, in the order collide,
 * exclude, category.
 */
#include "game/physics/ShapeGroupMasks.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/PhysicsShape.h"

namespace zyn {

void SetShapeGroupMasks(PhysicsShape* shape, const uint32_t masks[3]) {
  if (shape == nullptr || shape->collisionEntry == nullptr) return;
  CollisionFilter& filter = shape->collisionEntry->filter;
  // Each word keeps only its low 16 bits: 0x00012345 is stored as 0x2345.
  filter.collideMask = static_cast<uint16_t>(masks[0]);
  filter.excludeMask = static_cast<uint16_t>(masks[1]);
  filter.category = static_cast<uint16_t>(masks[2]);
}

void GroupMasksFromFilterWords(const CollisionFilterWords& words, uint32_t masks[3]) {
  const CollisionFilter filter = FromFilterWords(words);
  masks[0] = filter.collideMask;
  masks[1] = filter.excludeMask;
  masks[2] = filter.category;
}

}  // namespace zyn
