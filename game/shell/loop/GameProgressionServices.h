#pragma once
// What a player's progression asks of the game, answered from what the game has so far: the
// level table of the current game mode's game-flow entry. The HUD's relic view, telemetry,
// the game-flow experience, the profile's award completions, health rewards, texts and the
// collectible groups keep the least answers until they land.
//
//   zyn::InstallGameProgressionServices();   // in InitGame, with the profile services

namespace zyn {

class ProgressionServices;

/// The game's progression services (a test puts them in force for a scope).
ProgressionServices& GetGameProgressionServices();
/// Installs them in ProgressionServicesSlot.
void InstallGameProgressionServices();

}  // namespace zyn
