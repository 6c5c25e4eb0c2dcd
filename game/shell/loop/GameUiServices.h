#pragma once
// What the menu manager asks of the game and of a network match, answered from the game
// flow, input, the window, the shell, the save storage, the game modes, the network manager
// and the game rules. The profile's progress counter, the relics' images, the local team,
// a player's level and player-info number and the rules' main-HUD notice keep their least
// answers until the profile, the loadout data and the session layers keep them.
//
//   zyn::InstallGameUiServices();   // in InitGame, before the menu manager starts

namespace zyn {

class UiGameServices;
class UiMatchServices;

/// The game's answers (a test puts them in force for a scope).
UiGameServices& GetGameUiServices();
UiMatchServices& GetGameUiMatchServices();
/// Installs both in their slots.
void InstallGameUiServices();

}  // namespace zyn
