/*
 * Supplies the removal service from function-local statics, the removal built before the slot that
 * refers to it.
 */
#include "bfx/planner/obstacles/ObstacleRemoval.h"

#include "bfx/planner/obstacles/ObstacleCalls.h"

namespace bfx {

zyn::ServiceSlot<ObstacleRemoval>& ObstacleRemovalSlot() {
  static PlannerObstacleRemoval removal;
  static zyn::ServiceSlot<ObstacleRemoval> slot(removal, zyn::ServiceDefault::kReal);
  return slot;
}

}  // namespace bfx
