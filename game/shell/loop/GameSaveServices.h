#pragma once
// What the save code asks of the game, answered from what the game has so far: the frame
// timing's play clock, the benchmark's state, the instance table (intro ids and handles),
// the loaded units (their light states and the unit list) and the shell's quit. Game
// initialisation installs it before the save system starts; what later subsystems will
// answer (player, profile, menus) keeps the least answers until they land.
//
//   zyn::InstallGameSaveServices();   // in InitGame, before InitSaveSystem

namespace zyn {

class SaveServices;

/// The game's save services (a test puts them in force for a scope).
SaveServices& GetGameSaveServices();
/// Installs the game's save services in SaveServicesSlot (once; later calls keep them).
void InstallGameSaveServices();

}  // namespace zyn
