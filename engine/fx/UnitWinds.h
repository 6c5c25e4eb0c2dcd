#pragma once
// The winds a loaded unit brings: its own wind, the winds of the parts the world knows, and
// the wind volumes placed in it, registered with the wind system while the unit is loaded.
//
//   zyn::EffectsOnUnitLoaded(unit);     // the game notifier's unit arrival
//   zyn::EffectsOnUnitUnloaded(unit);   // and its departure

namespace zyn {

struct StreamUnit;

/// Registers the unit's winds (nothing for a unit without contents).
void EffectsOnUnitLoaded(StreamUnit& unit);
/// Removes them.
void EffectsOnUnitUnloaded(StreamUnit& unit);

}  // namespace zyn
