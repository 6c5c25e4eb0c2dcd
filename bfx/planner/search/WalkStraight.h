#pragma once
// The straight walk between two points of a layer: from the start area, area after area
// across the edges that the vertical plane through the segment cuts ahead, as long as the
// request may cross them. A route this way needs no search.
//
//   bfx::AreaList crossed(bfx::kCategoryPaths);
//   if (bfx::WalkStraight(start, startArea, goal, goalArea, filter, &crossed)) ... crossed ...
//   bfx::Path* direct = bfx::FindDirectPath(start, startArea, goal, goalArea, filter);

#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;
struct AreaFilter;

/// True when the segment from `start` (on `startArea`) to `goal` (on `goalArea`) can be
/// walked across areas; the areas crossed, the start area first, are appended to `out`
/// (optional).
bool WalkStraight(const Vec3& start, Area* startArea, const Vec3& goal, Area* goalArea, const AreaFilter& filter,
                  AreaList* out);
/// A new path of the areas the straight walk crosses, or null when it cannot be walked.
Path* FindDirectPath(const Vec3& start, Area* startArea, const Vec3& goal, Area* goalArea, const AreaFilter& filter);

}  // namespace bfx
