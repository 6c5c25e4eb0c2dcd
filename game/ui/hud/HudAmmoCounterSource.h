#pragma once
// What the ammunition counter shows of the weapon in a player's weapon slot, gathered from her
// inventory and the weapon: its HUD ammunition name, the rounds in its clip, the ammunition
// held, the low thresholds, the clip size and the alternate ammunition.
//
//   zyn::AmmoCounterValues values;
//   if (zyn::GatherAmmoCounterValues(*player.inventory, &values)) counter.Update(values, facts);

#include "game/ui/hud/AmmoCounterElement.h"

namespace zyn {

class InventoryComponent;
class WeaponComponent;

/// The query a weapon answers with the rounds it shows in its clip, and the argument that
/// asks it for the weapon it fires through.
inline constexpr uint32_t kHudQueryLoadedShots = 89;
inline constexpr int32_t kHudLoadedShotsLinked = 3;
inline constexpr int32_t kHudLoadedShotsOwn = 0;

/// False (nothing written) when the weapon slot holds no weapon or its loadout names no HUD
/// ammunition; the values' name is a text that lives as long as the program.
/// The HUD name of the weapon's selected loadout's ammunition ("arrow_fire" ...), or null.
const char* HudAmmoNameOf(const WeaponComponent& weapon);

bool GatherAmmoCounterValues(const InventoryComponent& inventory, AmmoCounterValues* out);

}  // namespace zyn
