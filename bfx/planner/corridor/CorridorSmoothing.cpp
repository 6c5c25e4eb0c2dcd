#include "bfx/planner/corridor/CorridorSmoothing.h"

#include <algorithm>

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaListEdits.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

constexpr int32_t kMostRerouteRounds = 100;
constexpr int32_t kPortalReserve = 20;
constexpr int32_t kCornerReserve = 10;

uint32_t MaxAreaCostFactor(const Area* const* areas, int32_t count, const AreaFilter& filter) {
  uint32_t highest = kPlainCostFactor;
  for (int32_t i = 0; i < count; ++i) highest = std::max(highest, PerAreaFactor(*areas[i], filter));
  return highest;
}

// The way round the other side of the vertex between path[index] and path[index + 1] (its
// end vertex for a corner of side 0, its start vertex for side 1): the areas round it that
// are not the path's next ones, reversed, ending at the last path area that meets the
// vertex, whose index goes to `lastShared`. False at a wall or when the ring never leaves
// the path.
bool FindVertexDetour(int32_t index, const AreaList& path, int32_t side, AreaList* out, int32_t* lastShared) {
  Area* from = path[index];
  const int32_t edge = FindEdgeTo(from, path[index + 1]).index;
  if (edge < 0) return false;
  AreaList ring(kCategoryPaths);
  if (!CollectRoundPortalVertex(from, edge, side == kSideEndVertex, &ring)) return false;
  // The ring ends with `from` itself.
  const int32_t around = ring.Count() - 1;
  int32_t last = index;
  int32_t k = 0;
  while (k < around && last + 1 < path.Count() && ring[k] == path[last + 1]) {
    ++last;
    ++k;
  }
  if (k == around) return false;
  for (int32_t i = around - 1; i >= k; --i) out->Push(ring[i]);
  out->Push(path[last]);
  *lastShared = last;
  return true;
}

// The path with `detour` in place of its areas after `index` up to `lastShared`.
void SpliceAreas(const AreaList& detour, int32_t index, int32_t lastShared, AreaList* path) {
  AreaList spliced(kCategoryPaths);
  spliced.Grow(path->Count() - (lastShared - index) + detour.Count());
  for (int32_t i = 0; i <= index; ++i) spliced.Push((*path)[i]);
  for (Area* area : detour) spliced.Push(area);
  for (int32_t i = lastShared + 1; i < path->Count(); ++i) spliced.Push((*path)[i]);
  path->Clear();
  for (Area* area : spliced) path->Push(area);
}

int32_t PointKindOf(int32_t side) {
  if (side == kSideLinkEntry) return kPathPointLinkEntry;
  if (side == kSideLinkExit) return kPathPointLinkExit;
  return kPathPointPlain;
}

// The start, then before each corner the points where the line to it crosses the portals
// between the previous corner and it (past those that share the previous corner's vertex),
// then the corner.
void EmitPathPoints(const Vec3& start, const AreaList& path, const PortalList& portals, const CornerList& corners,
                    PathPointList* out) {
  if (corners.Count() == 0 || portals.Count() == 0) return;
  out->Push({start, kPathPointPlain, 0, nullptr, path[0]});
  Vec3 previous = start;
  int32_t from = 0;
  for (const CorridorCorner& corner : corners) {
    for (int32_t i = from; i < corner.portal; ++i) {
      const Portal& portal = portals[i];
      out->Push({ClosestPointToLine(portal.start, portal.end, previous, corner.position), kPathPointPlain, 0, nullptr,
                 path[i]});
    }
    const Portal& portal = portals[corner.portal];
    Area* area = path[corner.side == kSideLinkExit ? corner.portal + 1 : corner.portal];
    out->Push({corner.position, PointKindOf(corner.side), static_cast<uint8_t>(corner.side == kSideGoal ? 1 : 0),
               portal.halfLink, area});
    previous = corner.position;
    from = NextPortalAfter(corner.portal, corner.side, portals);
  }
}

}  // namespace

bool SmoothAreaPath(const Vec3& start, const Vec3& goal, AreaList* path, PortalList* portals, const AreaFilter& filter,
                    bool reroute, bool* changed, CornerList* corners) {
  *changed = false;
  const ExclusionList none(kCategoryPaths);
  if (!reroute) {
    PullCorners(start, *path, portals, nullptr, none, corners);
    return true;
  }
  ExclusionList exclusions(kCategoryPaths);
  AreaList detour(kCategoryPaths);
  for (int32_t round = 0; round < kMostRerouteRounds; ++round) {
    DetourRequest request;
    PullCorners(start, *path, portals, round + 1 < kMostRerouteRounds ? &request : nullptr, exclusions, corners);
    if (!request.reported) break;
    const int32_t index = request.portal;
    exclusions.Push({(*path)[index], (*path)[index + 1], request.side});
    detour.Clear();
    int32_t lastShared = index;
    if (!FindVertexDetour(index, *path, request.side, &detour, &lastShared)) continue;
    const uint32_t replaced = MaxAreaCostFactor(path->begin() + index + 1, lastShared - index, filter);
    if (replaced < MaxAreaCostFactor(detour.begin(), detour.Count(), filter)) continue;
    SpliceAreas(detour, index, lastShared, path);
    RemoveAreaLoop(path, index < 2 ? 0 : index - 1);
    *changed = true;
    if (!BuildPortals(start, goal, *path, filter, portals)) return false;
  }
  return true;
}

bool FindCorridorCorners(const Vec3& start, const Vec3& goal, AreaList* path, const AreaFilter& filter, bool reroute,
                         PathPointList* out) {
  out->Clear();
  if (path->Count() == 0) return false;
  // Inside one convex area the line runs straight from the start to the goal.
  if (path->Count() == 1) {
    out->Push({start, kPathPointPlain, 0, nullptr, (*path)[0]});
    out->Push({goal, kPathPointPlain, 1, nullptr, (*path)[0]});
    return true;
  }
  PortalList portals(kCategoryPaths);
  portals.Grow(kPortalReserve);
  if (!BuildPortals(start, goal, *path, filter, &portals)) return false;
  CornerList corners(kCategoryPaths);
  corners.Grow(kCornerReserve);
  bool changed = false;
  if (!SmoothAreaPath(start, goal, path, &portals, filter, reroute, &changed, &corners)) return false;
  EmitPathPoints(start, *path, portals, corners, out);
  return true;
}

}  // namespace bfx
