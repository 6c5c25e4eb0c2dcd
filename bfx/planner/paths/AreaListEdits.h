#pragma once
// In-place edits of area lists that movers make to their routes: removing a detour that
// comes back to an area, putting a run of areas in place of the stretch it replaces, and
// swinging a route around the other side of a vertex.
//
//   bfx::RemoveAreaLoop(&areas, position);
//   if (bfx::FindVertexDetour(0, index, 1, areas, filter, &detour)) ...

#include <cstdint>

#include "bfx/planner/paths/Path.h"

namespace bfx {

struct AreaFilter;

/// Removes at most one detour within 15 entries of `position`: the first area that comes
/// again keeps its first entry and loses what lies between.
void RemoveAreaLoop(AreaList* list, int32_t position);
/// Appends to `out` the list from `start` with `run` put in place of the stretch from its
/// first area to its last; `out` is the list from `start` unchanged when the run's first
/// area does not come in it.
void SpliceAreaRun(const AreaList& list, int32_t start, const AreaList& run, AreaList* out);
/// The areas around the vertex at which the area's edge `edge` starts (direction 1: on from
/// each twin edge to the one after it) or ends (direction 0: to the one before it), from the
/// neighbour across it round to `area`; false with `out` emptied when the walk meets an open
/// edge or no edge back.
bool CollectVertexRing(Area* area, uint32_t edge, int32_t direction, AreaList* out);
/// True when the areas on the other side of the vertex between path[index] and
/// path[index + 1] offer a way round, from `position` on, no costlier per area for the
/// filter than path[index]; `out` then holds that way.
bool FindVertexDetour(int32_t position, int32_t index, int32_t direction, const AreaList& path,
                      const AreaFilter& filter, AreaList* out);
/// An area's cost factor for a filter: all ones where the request may not go.
uint32_t PerAreaFactor(const Area& area, const AreaFilter& filter);

}  // namespace bfx
