/*
 * Tests a straight walk between two areas by moving each point to the nearest point of its own
 * area and handing the pair to WalkStraight. The lock is held throughout, so the areas behind the
 * handles are resolved and used under it.
 */
#include "bfx/planner/planner/CanWalkStraight.h"

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/search/WalkStraight.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/ModuleRegistry.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {

bool CanWalkStraight(const Vec3& a, const AreaHandle& areaA, const Vec3& b, const AreaHandle& areaB,
                     const AreaFilter& filter) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_closestAreaTimer);
  auto* first = static_cast<Area*>(areaA.GetArea());
  auto* second = static_cast<Area*>(areaB.GetArea());
  // Two handles without a planner would compare equal, so null is tested as well before the
  // planner is used.
  if (first == nullptr || second == nullptr || areaA.GetPlanner() == nullptr || areaA.GetPlanner() != areaB.GetPlanner()) {
    return false;
  }
  const Space* space = areaA.GetPlanner()->GetSpace();
  Vec3 start;
  Vec3 goal;
  ClosestPointOnArea(&start, *first, space->WorldToLocal(a), nullptr);
  ClosestPointOnArea(&goal, *second, space->WorldToLocal(b), nullptr);
  return WalkStraight(start, first, goal, second, filter, nullptr);
}

}  // namespace bfx
