#pragma once
// The navigation area a character stands in, for the melee, seize and NPC code: a player's
// own area (kept per query on the player, looked up at her position on first use), the area
// under an NPC's mover, else the area under the character's position.
//
//   bfx::AreaHandle area;
//   zyn::GetCharacterNavArea(&area, attacker, 0);
//   if (area.IsValid()) ...

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"

namespace zyn {

class Instance;
class Player;

/// The height searched up and down from the position.
inline constexpr float kCharacterNavAreaHeightRange = 1000.0f;

/// The area of navigation query `queryIndex` the character stands in, into `out` (a counted
/// reference); none without a character.
void GetCharacterNavArea(bfx::AreaHandle* out, const Instance* character, uint32_t queryIndex);

/// The player's area of query `queryIndex`: the one she keeps, looked up at her instance's
/// position when she keeps none yet; none for indices past her queries or without an instance.
void GetPlayerNavArea(bfx::AreaHandle* out, Player& player, uint32_t queryIndex);

}  // namespace zyn
