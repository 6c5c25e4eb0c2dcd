#include "bfx/planner/obstacles/ObstacleRemoval.h"

namespace bfx {

zyn::ServiceSlot<ObstacleRemoval>& ObstacleRemovalSlot() {
  static LeastObstacleRemoval least;
  static zyn::ServiceSlot<ObstacleRemoval> slot(least);
  return slot;
}

}  // namespace bfx
