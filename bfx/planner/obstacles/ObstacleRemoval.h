#pragma once
// Where an obstacle whose last holder lets it go is sent: the planner's deferred removal
// (`bfx::DestroyObstacle`), which takes the obstacle out of the layers it cuts, on the
// worker while multicore.
//
//   bfx::GetObstacleRemoval().RemoveLater(handle);

#include "engine/core/statics/Service.h"

namespace bfx {

class ResourceHandle;

class ObstacleRemoval {
 public:
  virtual ~ObstacleRemoval() = default;
  /// Removes the handle's obstacle from its planner, deferred while multicore. Under the lock.
  virtual void RemoveLater(const ResourceHandle& obstacle) = 0;
};

zyn::ServiceSlot<ObstacleRemoval>& ObstacleRemovalSlot();
inline ObstacleRemoval& GetObstacleRemoval() { return ObstacleRemovalSlot().Get(); }

}  // namespace bfx
