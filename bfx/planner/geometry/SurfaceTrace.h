#pragma once
// Moving a point along the walkable surface: within one area to where the motion leaves it,
// and across areas, the motion bent over each crossed edge into the next area's plane, until
// its length is used up or a wall, an area the request may not enter, or an area it entered
// already stops it.
//
//   bfx::SurfaceTraceResult result;
//   bfx::TraceAlongSurface(area, point, direction, distance, filter, &result, nullptr);
//   if (result.hit != 0) ... stopped at result.edge of result.area ...

#include <cstdint>

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/paths/PathSegment.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;
struct AreaFilter;

struct SurfaceTraceResult {
  /// Where the trace ended.
  Vec3 point;
  /// The area it ended in.
  Area* area;
  /// 1 when it was stopped early.
  uint8_t hit;
  /// The edge of `area` that stopped it; -1 when it was not stopped.
  int32_t edge;
  /// The length travelled, summed over the areas.
  float distance;
};

/// The motion `displacement` from `start` within `area` (plane normal `normal`), both taken
/// onto the area's plane: true when it leaves through an edge within its length (`out` the
/// crossing, `edge` that edge), or when the start lies outside or on the boundary (`out` its
/// nearest boundary point, `edge` the edge to slide over); false when it ends inside or does
/// not move (`out` the end).
bool TraceInArea(const Vec3& start, const Vec3& displacement, Area* area, const Vec3& normal, Vec3* out,
                 AreaEdgeRef* edge);
/// The trace from `point` (moved onto `area`) along `direction` (taken onto its plane) for
/// `distance`; each area's stretch is appended to `steps` as a walk when it is given.
void TraceAlongSurface(Area* area, const Vec3& point, const Vec3& direction, float distance, const AreaFilter& filter,
                       SurfaceTraceResult* result, PathSegmentList* steps);
/// `vector` carried over an edge of unit direction `edge` from the plane of `oldNormal` into
/// that of `newNormal`, its part along the edge kept.
Vec3 RotateAcrossEdge(const Vec3& vector, const Vec3& edge, const Vec3& oldNormal, const Vec3& newNormal);

}  // namespace bfx
