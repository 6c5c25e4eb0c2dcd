#pragma once
// An area path pulled taut into the points a polyline is built from: the corners of the
// line through the path's portals, a point where the line crosses each portal between
// them, link entries and exits, and the goal. Asked to, it first reroutes the area path
// round inner vertices where the line catches, when the other side is no costlier.
//
//   bfx::PathPointList points(bfx::kCategoryPaths);
//   if (bfx::FindCorridorCorners(start, goal, &path->GetAreas(), filter, reroute, &points)) ...

#include <cstdint>

#include "bfx/planner/corridor/CorridorFunnel.h"
#include "bfx/planner/corridor/CorridorPortals.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;
struct AreaFilter;
struct HalfLink;

enum PathPointKind : int32_t {
  kPathPointPlain = 0,
  kPathPointLinkEntry = 1,
  kPathPointLinkExit = 2,
};

struct PathPoint {
  /// Space coordinates.
  Vec3 position;
  int32_t kind;
  /// 1 for the goal.
  uint8_t goal;
  /// The half-link entered or left at a link point; null otherwise.
  HalfLink* halfLink;
  /// The area the walk to the point crosses (the area past the link for an exit).
  Area* area;
};

using PathPointList = Array<PathPoint>;

/// The points from `start` on the path's first area to `goal` on its last through `path`
/// under the filter, the start first; with `reroute`, `path` may come back rerouted. False,
/// with nothing written, when consecutive areas are joined neither by an edge nor by a link
/// the filter may take.
bool FindCorridorCorners(const Vec3& start, const Vec3& goal, AreaList* path, const AreaFilter& filter, bool reroute,
                         PathPointList* out);
/// The corners through the portals, rerouting `path` (and rebuilding the portals) round up
/// to 100 inner vertices with `reroute`; `changed` tells whether it did. False when the
/// rebuilt portals fail.
bool SmoothAreaPath(const Vec3& start, const Vec3& goal, AreaList* path, PortalList* portals, const AreaFilter& filter,
                    bool reroute, bool* changed, CornerList* corners);

}  // namespace bfx
