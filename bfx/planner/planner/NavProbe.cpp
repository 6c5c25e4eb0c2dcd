/*
 * Traces a straight probe over the mesh surface and reports where it ends, what it hit and, on
 * request, the route as a polyline. Both entry points take the lock, start the timer and resolve
 * their handle, resetting the result if that fails. One starts from a given area, the other first
 * looks for the area closest to the start in a layer; both then go through Probe, which traces in
 * space coordinates and converts the end point back to world ones.
 */
#include "bfx/planner/planner/NavProbe.h"

#include <cmath>

#include "bfx/planner/geometry/SurfaceTrace.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/paths/PathSegment.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerHandles.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {
namespace {

// Upper bound for a probe's length, which keeps the trace's arithmetic finite when a caller passes
// infinity.
constexpr float kLongestProbe = 1.0e12f;

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The probe from `start` (world) on `area` of `space`, once both are known.
void Probe(Space* space, Area* area, const Vec3& start, const Vec3& direction, float distance,
           const AreaFilter& filter, NavProbeResult* result) {
  if (!IsFinite(start) || !IsFinite(direction) || area == nullptr) return;
  // A negative distance becomes 0, so -5 probes no distance at all, and infinity becomes 1.0e12.
  const float length = Clamp(distance, 0.0f, kLongestProbe);
  const Vec3 from = space->WorldToLocal(start);
  // The start is converted as a point and the direction as a direction, since the space's position
  // must not be added to the latter.
  const Vec3 along = TransformDirection(direction, space->GetWorldToSpace());
  const PlannerInstance& instance = *GetPlannerInstance();
  // Replay recording keeps the steps even when no route is wanted; here they are dropped.
  const bool keepSteps = result->wantPath != 0 || (instance.replay != nullptr && instance.replay->recording != 0);
  PathSegmentList steps(kCategoryPolylinePaths);
  SurfaceTraceResult trace{};
  // A null list tells the trace that no steps are wanted. A wanted route implies `keepSteps`, so
  // the list has been handed over whenever it is used below.
  TraceAlongSurface(area, from, along, length, filter, &trace, keepSteps ? &steps : nullptr);
  result->point = space->LocalToWorld(trace.point);
  MakeAreaHandle(&result->area, space, trace.area);
  result->hit = trace.hit;
  result->hitEdge = trace.edge;
  result->distance = trace.distance;
  if (result->wantPath != 0) {
    // The counter is raised before use, so from 0 the first route gets id 1; probes that want no
    // route leave it alone.
    const int32_t id = ++GetPlannerInstance()->polylineCounter;
    MakeResourceHandle(&result->route, PolylinePath::Create(space, id, steps));
  }
}

}  // namespace

// Describes a probe that did not move: the end is the start, and -1 stands for no edge. `wantPath`
// is left alone because it is the caller's request, not a result.
void ResetNavProbeResult(const Vec3& start, NavProbeResult* result) {
  result->point = start;
  result->area.Reset();
  result->hit = 0;
  result->hitEdge = -1;
  result->distance = 0.0f;
  result->route.Reset();
}

void NavProbe(const AreaHandle& startArea, const Vec3& start, const Vec3& direction, float distance,
              const AreaFilter& filter, NavProbeResult* result) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_navProbeTimer);
  auto* area = static_cast<Area*>(startArea.GetArea());
  // The area and its space are tested separately, as Probe converts coordinates through the space
  // at once.
  if (area == nullptr || startArea.GetSpace() == nullptr) {
    ResetNavProbeResult(start, result);
    return;
  }
  Probe(startArea.GetSpace(), area, start, direction, distance, filter, result);
}

void NavProbe(const ResourceHandle& spaceHandle, const Vec3& start, const Vec3& direction, float distance,
              uint32_t layer, const AreaFilter& filter, NavProbeResult* result) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_navProbeTimer);
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  if (space == nullptr) {
    ResetNavProbeResult(start, result);
    return;
  }
  Planner* planner = GetPlanner(space);
  PlannerLayer* on = planner != nullptr ? planner->GetLayer(layer) : nullptr;
  // The start is tested for finite values here as well as in Probe, because this search uses it
  // first.
  Area* area = on != nullptr && IsFinite(start) ? on->FindClosestArea(space->WorldToLocal(start), filter, kMaxFloat)
                                                : nullptr;
  Probe(space, area, start, direction, distance, filter, result);
}

}  // namespace bfx
