#include "game/physics/ShapeGroupMasks.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/physics/PhysicsShape.h"

namespace zyn {

void SetShapeGroupMasks(PhysicsShape* shape, const uint32_t masks[3]) {
  if (shape == nullptr || shape->collisionEntry == nullptr) return;
  CollisionFilter& filter = shape->collisionEntry->filter;
  filter.collideMask = static_cast<uint16_t>(masks[0]);
  filter.excludeMask = static_cast<uint16_t>(masks[1]);
  filter.category = static_cast<uint16_t>(masks[2]);
}

}  // namespace zyn
