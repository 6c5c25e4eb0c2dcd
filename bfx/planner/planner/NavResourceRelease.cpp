#include "bfx/planner/planner/NavResourceRelease.h"

#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/planner/obstacles/ObstacleRemoval.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/system/MiddlewareLock.h"

namespace bfx {

void ReleaseNavResource(const ResourceHandle& resource) {
  const MiddlewareLock lock;
  HandleTargetBase* target = resource.Resolve();
  // The handle block keeps no kind of its own: the target's class tells a link from an obstacle.
  if (auto* link = dynamic_cast<LinkBase*>(target)) {
    DestroyLink(link);
  } else if (dynamic_cast<ObstacleImpl*>(target) != nullptr) {
    GetObstacleRemoval().RemoveLater(resource);
  }
}

}  // namespace bfx
