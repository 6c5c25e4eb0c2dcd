#pragma once
// The loaded units the render front's views read: the unit an instance stands in, and the
// level-of-detail value a unit gives its views, blended toward its neighbours' by their
// weights near the portals between them.
//
//   const zyn::StreamUnit* unit = zyn::LoadedUnitOf(player.instance);
//   float lod = unit != nullptr ? zyn::BlendedUnitLodValue(*unit) : 1.0f;

namespace zyn {

class Instance;
struct StreamUnit;

/// The loaded unit the instance stands in; null without instance, stream component or a
/// loaded unit.
const StreamUnit* LoadedUnitOf(const Instance* instance);

/// The unit's own LOD value (1 when its environment gives none).
float UnitLodValue(const StreamUnit& unit);

/// The unit's LOD value moved toward each linked neighbour's that is loaded, takes part in
/// the view blending and has a weight above 0, by that weight, in link order.
float BlendedUnitLodValue(const StreamUnit& unit);

}  // namespace zyn
