#pragma once
// The loaded units the render front's views read: the unit an instance stands in, and the
// level-of-detail value a unit gives its views, blended toward its neighbours' by their
// weights near the portals between them.
//
//   const zyn::StreamUnit* unit = zyn::LoadedUnitOf(player.instance);
//   float lod = unit != nullptr ? zyn::BlendedUnitLodValue(*unit) : 1.0f;

#include <cstdint>

namespace zyn {

class Instance;
struct StreamUnit;

/// The loaded unit the instance stands in; null without instance, stream component or a
/// loaded unit.
const StreamUnit* LoadedUnitOf(const Instance* instance);

/// The unit's own LOD value (1 when its environment gives none).
float UnitLodValue(const StreamUnit& unit);

/// The neighbours whose render settings blend into a view of `unit`: each linked slot, in
/// link order, that is loaded, takes part in the blending of views (flag bit 3), has unit
/// data and a weight above 0. Writes at most `capacity` and returns the count written.
int32_t BlendingNeighbours(const StreamUnit& unit, StreamUnit** out, int32_t capacity);
inline constexpr int32_t kMostBlendingNeighbours = 64;

/// The unit's LOD value moved toward each linked neighbour's that is loaded, takes part in
/// the view blending and has a weight above 0, by that weight, in link order.
float BlendedUnitLodValue(const StreamUnit& unit);

}  // namespace zyn
