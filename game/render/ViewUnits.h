#pragma once
// The loaded units the render front's views read: the unit an instance stands in, its
// neighbours that blend into its views, and the level-of-detail value a unit gives its views,
// blended toward its neighbours' by their weights near the portals between them.
//
//   const zyn::StreamUnit* unit = zyn::LoadedUnitOf(player.instance);
//   float lod = unit != nullptr ? zyn::BlendedUnitLodValue(*unit) : 1.0f;
//   zyn::StreamUnit* near[zyn::kMaxBlendingNeighbours];
//   for (uint32_t i = 0, n = zyn::BlendingNeighbours(*unit, near); i < n; ++i) ... near[i]->blendWeight ...

#include <cstdint>

namespace zyn {

/// The neighbours BlendingNeighbours hands back at most (one per stream-unit slot).
inline constexpr uint32_t kMaxBlendingNeighbours = 16;

class Instance;
struct StreamUnit;

/// The loaded unit the instance stands in; null without instance, stream component or a
/// loaded unit.
const StreamUnit* LoadedUnitOf(const Instance* instance);

/// The unit's linked neighbours, in link order, that are loaded with unit data, take part in
/// the view blending (registered) and have a weight above 0; their count.
uint32_t BlendingNeighbours(const StreamUnit& unit, StreamUnit* (&out)[kMaxBlendingNeighbours]);

/// The unit's own LOD value (1 when its environment gives none).
float UnitLodValue(const StreamUnit& unit);

/// The unit's LOD value moved toward each linked neighbour's that is loaded, takes part in
/// the view blending and has a weight above 0, by that weight, in link order.
float BlendedUnitLodValue(const StreamUnit& unit);

}  // namespace zyn
