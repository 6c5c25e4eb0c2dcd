#pragma once
// The corner walk: straight moves from a position along a stretch of an area path to a
// target, one walk segment per area crossed, corner by corner. A stretch that holds an area
// within a degree of upright (a wall, an overhang) is first unfolded into one plane and its
// segments mapped back onto their areas; a level stretch is walked as it lies. The walk can
// stop after a number of corners, or at the first corner round whose vertex the path could
// take a way no costlier per area.
//
//   bfx::PathSegmentList segments(bfx::kCategoryPolylinePaths);
//   const int32_t result = bfx::TraceCorners(position, {path, 0}, target, {path, last}, &segments, nullptr, 0, 0.0f);
//   if (result == bfx::kCornerWalkReached) ... segments lead to the target ...

#include <cstdint>

#include "bfx/planner/corridor/CornerSearch.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/paths/PathCursor.h"
#include "bfx/planner/paths/PathSegment.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct AreaFilter;

/// How a corner walk ended.
enum CornerWalkResult : int32_t {
  kCornerWalkReached = 0,      // the segments reach the target
  kCornerWalkCornerLimit = 1,  // stopped after the asked number of corners
  kCornerWalkShortcut = 2,     // stopped at a corner with a way round its vertex
  kCornerWalkFailed = 3,       // the corner search failed (a broken stretch)
};

/// Asks the walk to look, at every corner from `startIndex` on, for a way round the corner's
/// vertex (FindVertexDetour) that `filter` finds no costlier per area.
struct ShortcutRequest {
  const AreaFilter* filter;
  /// Path index from which corners are looked at.
  int32_t startIndex;
  /// Out: the way round, when one was found.
  AreaList* areas;
  /// Out: the path index of the corner's area.
  int32_t index;
};

/// Walks from `position` (in the start cursor's area) through the path's areas from `start`
/// to `end` inclusive towards `target`, appending walk segments to `out`; a positive
/// `cornerLimit` stops after that many corners, `shortcut` (optional) at the first corner
/// with a way round, `radius` narrows the portals as the corner search does.
int32_t TraceCorners(const Vec3& position, const PathCursor& start, const TargetSegment& target, const PathCursor& end,
                     PathSegmentList* out, ShortcutRequest* shortcut, int32_t cornerLimit, float radius);

}  // namespace bfx
