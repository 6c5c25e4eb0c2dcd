#pragma once
// The shell's side of the player spawner: the game clock and the level state's checkpoint.
// Saved player records and network spawn points are not kept by the level state yet: none
// is found.
//
//   zyn::PlayerSpawnServiceSlot().Install(zyn::GetPlayerSpawnShell());   // game start-up

namespace zyn {

class PlayerSpawnService;

/// The shell's spawn service (one for the program).
PlayerSpawnService& GetPlayerSpawnShell();

}  // namespace zyn
