#pragma once
// What the menu manager asks of the game and of a network match, answered from the game
// flow, input, the window, the shell, the save storage, the game modes, the network manager
// the game rules, the current profile (its progress counter) and the multiplayer level table
// (a player's level from her experience). The relics' images, the local team, a player's
// player-info number and portrait and the rules' main-HUD notice keep their least answers
// until the progression data, the session and the rules keep them.
//
//   zyn::InstallGameUiServices();   // in InitGame, before the menu manager starts

namespace zyn {

class UiBindingServices;
class UiGameServices;
class UiMatchServices;

/// The game's answers (a test puts them in force for a scope).
UiGameServices& GetGameUiServices();
UiMatchServices& GetGameUiMatchServices();
/// The key-binding screen's: the remapping device and the raw keyboard and mouse.
UiBindingServices& GetGameUiBindingServices();
/// Installs them in their slots, the menus' online answers (the user manager's active user,
/// her name, the party of the online layer and the mounted packs), their typed text (the
/// game window's typed characters, the raw keyboard) and their loadout lists (the multiplayer
/// loadout catalogue's rows) in theirs.
void InstallGameUiServices();

}  // namespace zyn
