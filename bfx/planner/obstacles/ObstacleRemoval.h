#pragma once
// Where an obstacle whose last holder lets it go is sent: the planner's deferred removal,
// which takes the obstacle out of the layers it cuts on the worker and marks its block
// pending meanwhile. Until obstacle removal is built the least one leaves the obstacle in
// place; its planner still destroys it when it goes.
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

class LeastObstacleRemoval final : public ObstacleRemoval {
 public:
  void RemoveLater(const ResourceHandle&) override {}
};

zyn::ServiceSlot<ObstacleRemoval>& ObstacleRemovalSlot();
inline ObstacleRemoval& GetObstacleRemoval() { return ObstacleRemovalSlot().Get(); }

}  // namespace bfx
