#pragma once
// The navigation area a character stands in, for the melee, seize and NPC code: a player's
// own area, the area under an NPC's mover, else the area under the character's position. The
// player keeps no area of her own and NPC movers are not built yet, so every character is
// asked at its position.
//
//   bfx::AreaHandle area;
//   zyn::GetCharacterNavArea(&area, attacker, 0);
//   if (area.IsSet()) ...

#include <cstdint>

#include "bfx/AreaHandle.h"

namespace zyn {

class Instance;

/// The height searched up and down from the position.
inline constexpr float kCharacterNavAreaHeightRange = 1000.0f;

/// The area of navigation query `queryIndex` the character stands in, into `out` (a counted
/// reference); none without a character.
void GetCharacterNavArea(bfx::AreaHandle* out, const Instance* character, uint32_t queryIndex);

}  // namespace zyn
