#pragma once
// The filter of a mover's planner queries, built from its tune, and the layer those queries
// use. The planner's own request record is the filter: {match all, filter bits, area kinds,
// link kinds, path sharing, its penalty, its largest penalty, search limit}.
//
//   const bfx::PlannerFilter filter = bfx::PlannerFilterOf(tune);
//   bfx::PlannerLayer* layer = bfx::PlannerLayerOf(space, tune.m_layer);   // null: no planner

#include <cstdint>

#include "bfx/planner/search/AreaFilter.h"

namespace bfx {

class PlannerLayer;
class Space;
struct MoverTune;

using PlannerFilter = AreaFilter;

/// {0, 0xffff, all bits, all bits, off, 0, 0, no limit}: for queries made without a mover.
PlannerFilter DefaultPlannerFilter();
/// The tune's filter; path sharing is on when its penalty is positive.
PlannerFilter PlannerFilterOf(const MoverTune& tune);
/// The filter with its filter bits cleared: the area a mover stands in is found even where
/// it would not plan through.
PlannerFilter StandingFilterOf(const MoverTune& tune);
/// The space's planner layer `layer` names, or null: no planner, an absent layer, or an
/// index outside 0-31 (a negative one compares unsigned, as past the table).
PlannerLayer* PlannerLayerOf(Space& space, int32_t layer);

}  // namespace bfx
