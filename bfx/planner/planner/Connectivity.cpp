/*
 * Answers reachability from layers and islands, without searching for a route. AreasConnected
 * resolves the handles under the lock and leaves the decision to ConnectivityTest, which takes no
 * lock itself.
 */
#include "bfx/planner/planner/Connectivity.h"

#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {

bool ConnectivityTest(Planner& planner, const Area& a, const Area& b, const AreaFilter& filter) {
  if (a.Layer() != b.Layer()) return false;
  PlannerLayer* layer = planner.GetLayer(a.Layer());
  if (layer == nullptr) return false;
  // Within one island the filter is not consulted; it matters only between different islands.
  if (IslandOf(a) == IslandOf(b)) return true;
  return layer->GetIslands().IsReachable(IslandOf(a), IslandOf(b), filter);
}

bool AreasConnected(const AreaHandle& a, const AreaHandle& b, const AreaFilter& filter) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_closestAreaTimer);
  const auto* first = static_cast<const Area*>(a.GetArea());
  const auto* second = static_cast<const Area*>(b.GetArea());
  if (first == nullptr || second == nullptr || a.GetPlanner() != b.GetPlanner()) return false;
  auto* planner = static_cast<Planner*>(a.GetPlanner());
  // Two null planners pass the comparison above, so the planner still needs its own test here.
  return planner != nullptr && ConnectivityTest(*planner, *first, *second, filter);
}

}  // namespace bfx
