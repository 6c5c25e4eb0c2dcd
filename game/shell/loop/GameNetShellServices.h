#pragma once
// What the session code asks of the game shell, answered by the game: the level name a
// session gives the game (the shell's current unit and the level load's next-level buffer),
// the network views' debug text lines, the online services' sign-in state, the top-level
// state machine (whether it is leaving a network game, and the way back to the main menu) and
// the menu string table. The game-flow data keeps no player limits per game mode yet, so no
// mode has any (the session then takes none).
//
//   zyn::InstallGameNetShellServices();   // in InitGame, once the network manager exists

namespace zyn {

class NetShellServices;

/// The game's answers (a test puts them in force for a scope).
NetShellServices& GetGameNetShellServices();
/// Installs them in the session code's slot.
void InstallGameNetShellServices();

}  // namespace zyn
