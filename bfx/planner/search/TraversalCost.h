#pragma once
// The integer cost model every planner search shares: a request's filter in its working
// form, the cost of one step over an edge or a link, the heuristic towards a goal point,
// and the cost of a path. Costs are 1000 per unit length; every float product reaches the
// cost word through the one saturating conversion.
//
//   const bfx::SearchFilter working = bfx::MakeSearchFilter(filter);
//   uint32_t step = bfx::TraversalCost(&edge, *from, *to, working, nullptr, true);

#include <cstdint>

#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class LinkBase;
struct Area;
struct AreaEdge;
struct AreaFilter;

/// A filter as the searches use it: occupancy penalty and cap as whole percents, and the
/// cost scale 1000 / u in place of the length limit.
struct SearchFilter {
  int32_t matchAll;
  int32_t blockMask;
  uint32_t allowedFlags;
  uint32_t linkKinds;
  uint8_t useOccupancy;
  uint32_t penaltyPercent;
  uint32_t capPercent;
  float scale;
};

/// The working form of `filter` at the running unit length.
SearchFilter MakeSearchFilter(const AreaFilter& filter);
/// The filter's length limit in cost units; all ones for none.
uint32_t CostLimit(const AreaFilter& filter, float scale);
/// The cost of a step from `from` to `to`: over `link` when given, else over `edge` with
/// its stored cost when `useStored` (and an edge is given), else from the two centres.
uint32_t TraversalCost(const AreaEdge* edge, const Area& from, const Area& to, const SearchFilter& filter,
                       const LinkBase* link, bool useStored);
/// trunc(distance from the area's centre to the goal x scale), less one when not zero.
uint32_t Heuristic(const Area& area, const Vec3& goal, float scale);
/// The sum of the steps' costs from the centres along the path; 0 below two areas.
uint32_t PathCost(const Path& path, const AreaFilter& filter);
/// Some area of the path costs more than plain ground for the request, or (with occupancy)
/// is held by more than one agent.
bool PathHasCostlyAreas(const Path& path, const AreaFilter& filter);

}  // namespace bfx
