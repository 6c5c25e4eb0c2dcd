#pragma once
// The gameplay components' view of the players, answered from the player list: the local
// player, whether an instance is a player, how many there are, its interaction state.
// Progression items, upgrade chains and gained traits keep the least answers until the
// player's progression data loads.
//
//   zyn::InstallGamePlayerNeighbour();   // InitInstanceSystem

namespace zyn {

void InstallGamePlayerNeighbour();

}  // namespace zyn
