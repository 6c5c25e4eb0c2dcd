#pragma once
// The planner's route finder over areas: an A* search from a start area to a goal area of
// one layer across shared edges and usable half-links, with the integer cost model and a
// straight-distance heuristic. Its state lives in the area records under the running
// search stamp, so a search allocates nothing per area.
//
//   bfx::Path* path = bfx::FindAreaPath(start, startArea, goal, goalArea, filter, true);
//   if (path != nullptr) { ... path->GetArea(0) is startArea ...; delete path; }

#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;
struct AreaFilter;

/// A new path of areas from `startArea` to `goalArea` for the request, the first and last
/// steps measured from and to the two points; null when there is none within the filter's
/// length limit. `useStoredCosts` takes the edges' stored costs instead of the centres'.
Path* FindAreaPath(const Vec3& start, Area* startArea, const Vec3& goal, Area* goalArea, const AreaFilter& filter,
                   bool useStoredCosts);

}  // namespace bfx
