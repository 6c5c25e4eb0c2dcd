/*
 * Answers a drawable's question for its world box from physics data, either the proxy's shape or
 * the collision geometries of the instance. Both methods return false and leave the outputs
 * untouched when the instance has nothing to measure, so a caller must check the result before
 * using the box. The source object has no fields, and one serves all instances.
 */
#include "game/physics/GameDrawableBounds.h"

#include <algorithm>

#include "engine/collision/components/CollideBodies.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/drawing/DrawableBoundsSources.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "game/physics/ProxyComponentArray.h"

namespace zyn {

namespace {

// The most geometries one box is taken over, as many as a collide component wakes.
constexpr uint32_t kMostBoundedGeometries = CollideComponent::kMaxWokenGeometries;

class GameBoundsSources final : public DrawableBoundsSources {
 public:
  bool ProxyBounds(Instance& instance, Vector3& minimum, Vector3& maximum) override {
    const ProxyComponent* proxy = FindProxyComponent(&instance);
    // Each link is tested before the next is followed, since a proxy may have no shape and a shape
    // no collision entry.
    if (proxy == nullptr || proxy->shape == nullptr || proxy->shape->collisionEntry == nullptr) return false;
    const Aabb box = proxy->shape->collisionEntry->ComputeBounds();
    minimum = box.minimum;
    maximum = box.maximum;
    return true;
  }

  bool CollisionBounds(Instance& instance, Vector3& minimum, Vector3& maximum) override {
    const CollideComponent* collide = FindCollideComponent(&instance);
    if (collide == nullptr) return false;
    CollisionGeomEntry* geometries[kMostBoundedGeometries];
    // The count is capped again so that the loop below stays inside the array even if the returned
    // number is larger than the capacity passed in.
    const uint32_t count = std::min(
        GetCollideBodies().CollectGeometries(instance, *collide, geometries, kMostBoundedGeometries), kMostBoundedGeometries);
    if (count == 0) return false;
    // Starting from the first geometry's box, not from zeros, keeps the world origin out of the
    // result. Boxes spanning x 2 to 5 and 4 to 9 join to 2 to 9; a zero start would give 0 to 9.
    Aabb box = geometries[0]->ComputeBounds();
    for (uint32_t i = 1; i < count; ++i) {
      const Aabb next = geometries[i]->ComputeBounds();
      box.minimum = {std::min(box.minimum.x, next.minimum.x), std::min(box.minimum.y, next.minimum.y),
                     std::min(box.minimum.z, next.minimum.z), 0.0f};
      box.maximum = {std::max(box.maximum.x, next.maximum.x), std::max(box.maximum.y, next.maximum.y),
                     std::max(box.maximum.z, next.maximum.z), 0.0f};
    }
    minimum = box.minimum;
    maximum = box.maximum;
    return true;
  }
};

}  // namespace

DrawableBoundsSources& GameDrawableBounds() {
  static GameBoundsSources sources;
  return sources;
}

}  // namespace zyn
