#pragma once
// The benchmark's chest: at the level start its loot (generated at its birth) is given once to
// player 0, and one log line gives the interact profiles registered, the loot items given and
// the player's arrows and salvage after.
//
//   LootChestForPlayer();   // the level start, after the player has her starting items

#include <cstdint>

namespace zyn {

/// The object id of the chest.
inline constexpr uint16_t kChestObject = 28;

/// Gives the chest's loot to player 0 when both are in the level, and logs the line.
void LootChestForPlayer();

}  // namespace zyn
