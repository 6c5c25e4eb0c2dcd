#include "engine/physics/WorldQueryFilters.h"

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/RayFilters.h"
#include "engine/physics/PhysicsShape.h"

namespace zyn {

bool ObjectMaskFilter(const StaticCollisionItem& item, uint32_t flags) {
  return item.model == nullptr || StaticRayFilterAllows(*item.model, flags);
}

bool ShapeClassQueryFilter(const CollisionGeomEntry& entry, uint32_t flags) {
  const auto* shape = static_cast<const PhysicsShape*>(entry.owner);
  if (shape == nullptr) return true;
  return DynamicRayFilterAllows(entry, shape->collisionClass, flags);
}

}  // namespace zyn
