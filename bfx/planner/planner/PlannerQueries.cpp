/*
 * Answers place queries by resolving the space, picking the layer through LayerOf and searching it
 * in space coordinates. Areas found go out as handles, and the clearance test joins the
 * closest-area search to the nearest-wall flood.
 */
#include "bfx/planner/planner/PlannerQueries.h"

#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/planner/NearestWall.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerHandles.h"
#include "bfx/planner/planner/PlannerInstance.h"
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

PlannerLayer* LayerOf(Space* space, uint32_t layer) {
  Planner* planner = space != nullptr ? GetPlanner(space) : nullptr;
  return planner != nullptr ? planner->GetLayer(layer) : nullptr;
}

}  // namespace

int32_t FindAreasInRadius(const ResourceHandle& spaceHandle, const Vec3& point, uint32_t layer, const AreaFilter& filter,
                          float radius, int32_t maxCount, AreaHandle* out) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_closestAreaTimer);
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  PlannerLayer* on = LayerOf(space, layer);
  // A layer was found only if the space resolved, so this test also covers the use of `space`
  // below.
  if (maxCount <= 0 || on == nullptr) return 0;
  AreaList found(kCategoryPlanner);
  on->FindClosestAreas(space->WorldToLocal(point), filter, radius, maxCount, &found);
  // `out` needs room for `maxCount` handles; entries past the returned count are not touched.
  for (int32_t i = 0; i < found.Count(); ++i) MakeAreaHandle(&out[i], space, found[i]);
  return found.Count();
}

void FindClosestArea(AreaHandle* out, const ResourceHandle& spaceHandle, const Vec3& point, uint32_t layer,
                     const AreaFilter& filter) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_closestAreaTimer);
  // Cleared first, so the early return below leaves a null handle and not the caller's old one.
  out->Reset();
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  PlannerLayer* on = LayerOf(space, layer);
  if (on == nullptr) return;
  MakeAreaHandle(out, space, on->FindClosestArea(space->WorldToLocal(point), filter, kMaxFloat));
}

bool TestClearance(const ResourceHandle& spaceHandle, const Vec3& point, float radius, uint32_t layer,
                   const AreaFilter& filter, ClearanceResult* result) {
  const MiddlewareLock lock;
  if (result != nullptr) *result = {0, point, point};
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  PlannerLayer* on = LayerOf(space, layer);
  Area* area = on != nullptr ? on->FindClosestArea(space->WorldToLocal(point), filter, kMaxFloat) : nullptr;
  // The result then keeps `clear` at 0 with the query point in both places, so false alone does
  // not tell a wall from a missing area.
  if (area == nullptr) return false;
  AreaHandle handle;
  MakeAreaHandle(&handle, space, area);
  // Needs no initial values: FindNearestWall fills the result before it can return.
  NearestWallResult wall;
  // Room is measured from the point's spot on the area, not from the point itself: a point 100
  // above open ground can be clear for a radius of 60.
  const bool clear = FindNearestWall(spaceHandle, handle, point, radius, filter, &wall);
  if (result != nullptr) {
    result->clear = clear ? 1 : 0;
    result->snapped = wall.nearest;
    if (!clear) result->wall = wall.wall;
  }
  return clear;
}

}  // namespace bfx
