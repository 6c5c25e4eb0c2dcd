/*
 * Turns start and end points into polyline paths, and chooses between a direct and a searched path
 * over areas. The three FindPolylinePath forms differ in how they get their areas: from a layer,
 * from a start handle, or from two handles. They then meet in MakeRoute, which collects segments
 * from the layer and wraps the new path in an owning handle. PlanAreaPath stands apart from them:
 * it works on areas already chosen and returns a bare path.
 */
#include "bfx/planner/planner/PolylineQueries.h"

#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerHandles.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaPathSearch.h"
#include "bfx/planner/search/TraversalCost.h"
#include "bfx/planner/search/WalkStraight.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {
namespace {

PlannerLayer* LayerOfArea(Space* space, const Area& area) {
  Planner* planner = GetPlanner(space);
  return planner != nullptr ? planner->GetLayer(area.Layer()) : nullptr;
}

// The path of the segments between the two areas (either may be missing), the points in
// world coordinates.
void MakeRoute(ResourceHandle* out, Space* space, PlannerLayer* layer, Area* startArea, const Vec3& start,
               Area* endArea, const Vec3& end, const AreaFilter& filter, const PolylineOptions& options, int32_t id) {
  // Without a layer the list stays empty, and a path object is still requested from it. A caller
  // thus gets a different outcome than for a gone space, where the handle has no target.
  PathSegmentList segments(kCategoryPolylinePaths);
  if (layer != nullptr) {
    layer->FindSegments(startArea, space->WorldToLocal(start), endArea, space->WorldToLocal(end), filter, options,
                        &segments);
  }
  MakeResourceHandle(out, PolylinePath::Create(space, id, segments));
}

// The end area for a route from `startArea`: the nearest to the end point its island reaches.
Area* ReachableEndArea(PlannerLayer* layer, Space* space, Area* startArea, const Vec3& end, const AreaFilter& filter) {
  // With no start area there is no island to search, so the end area is missing too.
  if (layer == nullptr || startArea == nullptr) return nullptr;
  return layer->FindClosestAreaInIsland(space->WorldToLocal(end), *startArea, filter);
}

int32_t NextPolylineId() { return ++GetPlannerInstance()->polylineCounter; }

}  // namespace

void FindPolylinePath(ResourceHandle* out, const ResourceHandle& spaceHandle, const Vec3& start, const Vec3& end,
                      uint32_t layer, const AreaFilter& filter, const PolylineOptions& options) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_polylinePathTimer);
  // Taken before anything is resolved, so a request that fails uses up a number as well.
  const int32_t id = NextPolylineId();
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  if (space == nullptr) {
    MakeResourceHandle(out, nullptr);
    return;
  }
  Planner* planner = GetPlanner(space);
  PlannerLayer* on = planner != nullptr ? planner->GetLayer(layer) : nullptr;
  Area* startArea = on != nullptr ? on->FindClosestArea(space->WorldToLocal(start), filter, kMaxFloat) : nullptr;
  // The end is looked for only within the start area's island, so an end point on unconnected
  // ground leads to the nearest place that can be reached.
  Area* endArea = ReachableEndArea(on, space, startArea, end, filter);
  MakeRoute(out, space, on, startArea, start, endArea, end, filter, options, id);
}

void FindPolylinePath(ResourceHandle* out, const AreaHandle& startHandle, const Vec3& start, const Vec3& end,
                      const AreaFilter& filter, const PolylineOptions& options) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_polylinePathTimer);
  const int32_t id = NextPolylineId();
  auto* startArea = static_cast<Area*>(startHandle.GetArea());
  Space* space = startHandle.GetSpace();
  if (startArea == nullptr || space == nullptr) {
    MakeResourceHandle(out, nullptr);
    return;
  }
  // The layer comes from the start area itself, which is why this form takes no layer index.
  PlannerLayer* on = LayerOfArea(space, *startArea);
  MakeRoute(out, space, on, startArea, start, ReachableEndArea(on, space, startArea, end, filter), end, filter, options,
            id);
}

void FindPolylinePath(ResourceHandle* out, const AreaHandle& startHandle, const Vec3& start, const AreaHandle& endHandle,
                      const Vec3& end, const AreaFilter& filter, const PolylineOptions& options) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_polylinePathTimer);
  const int32_t id = NextPolylineId();
  // Both areas are given, so the end is not moved to a reachable one; unconnected areas give a
  // handle with no target. The code below uses the start area without a null test and relies on
  // this check having passed.
  if (!AreasConnected(startHandle, endHandle, filter)) {
    MakeResourceHandle(out, nullptr);
    return;
  }
  auto* startArea = static_cast<Area*>(startHandle.GetArea());
  Space* space = startHandle.GetSpace();
  MakeRoute(out, space, LayerOfArea(space, *startArea), startArea, start, static_cast<Area*>(endHandle.GetArea()), end,
            filter, options, id);
}

// The returned path belongs to the caller, and null means that neither way gave one. When two
// candidates exist, the one not chosen is deleted here.
Path* PlanAreaPath(PlannerLayer& layer, const Vec3& start, Area* startArea, const Vec3& end, Area* endArea,
                   const AreaFilter& filter, const PolylineOptions& options) {
  Path* direct = nullptr;
  if (options.tryDirect != 0) {
    direct = FindDirectPath(start, startArea, end, endArea, filter);
    // A direct path free of costly areas is taken without a search. One that crosses them is kept
    // as a candidate, since a detour may turn out cheaper.
    if (direct != nullptr && !PathHasCostlyAreas(*direct, filter)) return direct;
  }
  Path* searched = nullptr;
  if (GetPlannerInstance()->crossGraphSwitch != 0) {
    searched = layer.GetCrossGraph().FindPath(start, startArea, end, endArea, filter);
    // The cross-graph finding nothing is not final; the plain area search gets its turn.
    if (searched == nullptr) searched = FindAreaPath(start, startArea, end, endArea, filter, false);
  } else {
    searched = FindAreaPath(start, startArea, end, endArea, filter, true);
  }
  // With one candidate there is nothing to compare, and with none this returns null. Past this
  // line both exist.
  if (direct == nullptr || searched == nullptr) return direct != nullptr ? direct : searched;
  // The direct path wins a tie: a searched cost of 120 beats a direct 150, but 150 against 150
  // keeps the direct one.
  if (PathCost(*searched, filter) < PathCost(*direct, filter)) {
    delete direct;
    return searched;
  }
  delete searched;
  return direct;
}

}  // namespace bfx
