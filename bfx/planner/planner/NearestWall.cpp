/*
 * Finds the closest edge a request cannot cross by spreading from the point's area over shared
 * edges. FindNearestWall moves the query point into space coordinates and onto the area, runs
 * WallFlood from there and turns the answer back into world coordinates. Visited areas are marked
 * with a stamp from the shared planner instance, so the search runs under the middleware lock.
 */
#include "bfx/planner/planner/NearestWall.h"

#include <algorithm>

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaSearchState.h"
#include "bfx/runtime/containers/PooledList.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"

namespace bfx {
namespace {

// The flood's distance bound: the radius, but no more than 2^64.
constexpr float kFarthestWall = 18446744073709551616.0f;

bool IsWallTo(const Area* neighbour, const AreaFilter& filter) {
  return neighbour == nullptr || IsRestrictedFor(*neighbour, filter) || !PassesFlagTest(*neighbour, filter);
}

// True when no wall lies within `radius` of `start`; else the nearest wall point in `wall`.
bool WallFlood(Area& from, const Vec3& start, float radius, const AreaFilter& filter, Vec3* wall) {
  // An unusable start area counts as a wall at once: `wall` is left alone, so the start point the
  // caller put there becomes the answer. No stamp has been taken yet, so there is no search to
  // end.
  if (!IsPassable(from, filter)) return false;
  PlannerInstance& instance = *GetPlannerInstance();
  const uint32_t stamp = instance.NewSearchStamp();
  SetSearchStamp(from, stamp);
  PooledList<Area*> open;
  open.InsertBefore(open.Sentinel(), &from);
  const float bound = std::min(radius, kFarthestWall);
  // Distances are compared squared: a radius of 400 starts this at 160000, and a wall found at 300
  // lowers it to 90000, so later edges must be nearer than 300.
  float best = bound * bound;
  bool clear = true;
  while (!open.IsEmpty()) {
    Area* area = open.Head()->value;
    open.Unlink(open.Head());
    const uint32_t count = area->EdgeCount();
    for (uint32_t i = 0; i < count; ++i) {
      const AreaEdge& edge = area->Edges()[i];
      const Vec3 nearest = ClosestPointOnSegment(edge.vertex, area->Edges()[(i + 1) % count].vertex, start);
      const Vec3 d = nearest - start;
      const float distance = Dot(d, d);
      // Strictly nearer, so a wall exactly at the radius does not count. An edge that fails here
      // is not crossed either, which keeps the flood from spreading past the best wall.
      if (!(distance < best)) continue;
      Area* neighbour = edge.neighbour;
      if (IsWallTo(neighbour, filter)) {
        *wall = nearest;
        best = distance;
        clear = false;
      } else if (!HasSearchStamp(*neighbour, stamp)) {
        // Marked when queued, not when taken out, so an area reached over two edges enters the
        // list once.
        SetSearchStamp(*neighbour, stamp);
        open.InsertBefore(open.Sentinel(), neighbour);
      }
    }
  }
  instance.EndSearch();
  return clear;
}

}  // namespace

bool FindNearestWall(const ResourceHandle& spaceHandle, const AreaHandle& areaHandle, const Vec3& point, float radius,
                     const AreaFilter& filter, NearestWallResult* result) {
  const MiddlewareLock lock;
  if (result != nullptr) *result = {0, point, point};
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  auto* area = static_cast<Area*>(areaHandle.GetArea());
  // False here does not mean a wall was found: the result keeps the query point in both places.
  if (space == nullptr || area == nullptr) return false;
  const Vec3 local = space->WorldToLocal(point);
  Vec3 start;
  ClosestPointOnArea(&start, *area, local, nullptr);
  if (result != nullptr) result->nearest = space->LocalToWorld(start);
  Vec3 wall = start;
  const bool clear = WallFlood(*area, start, radius, filter, &wall);
  if (result != nullptr) {
    result->hit = clear ? 1 : 0;
    if (!clear) result->wall = space->LocalToWorld(wall);
  }
  return clear;
}

bool FindNearestWallInCurrentSpace(const AreaHandle& area, const Vec3& point, float radius, const AreaFilter& filter,
                                   NearestWallResult* result) {
  const MiddlewareLock lock;
  const ResourceHandle none;
  return FindNearestWall(g_system->world != nullptr ? g_system->world->defaultSpaceHandle : none, area, point, radius,
                         filter, result);
}

}  // namespace bfx
