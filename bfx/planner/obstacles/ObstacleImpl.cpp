/*
 * Keeps the owning planner's obstacle counts in step with object lifetime, from construction to
 * destruction; an obstacle without an owner is not counted.
 */
#include "bfx/planner/obstacles/ObstacleImpl.h"

#include "bfx/planner/planner/Planner.h"

namespace bfx {

ObstacleImpl::ObstacleImpl(Planner* planner, int32_t number, int32_t obstacleSerial, const ObstacleDat& obstacleParams)
    : owner(planner), id(number), serial(obstacleSerial), params(obstacleParams) {
  if (owner != nullptr) owner->CountObstacleMade();
}

ObstacleImpl::~ObstacleImpl() {
  if (owner != nullptr) owner->CountObstacleGone();
}

}  // namespace bfx
