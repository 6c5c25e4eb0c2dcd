#pragma once
// What the save code asks of the game, answered from what the game has so far: the frame
// timing's play clock, the benchmark's state, the instance table (intro ids and handles),
// the loaded units (their light states and the unit list), the shell's quit, the profile, and
// the single player with the region she stands in. Game initialisation installs it before the
// save system starts; what later subsystems will answer (menus) keeps the least answers until
// they land.
//
//   zyn::InstallGameSaveServices();   // in InitGame, before InitSaveSystem

namespace zyn {

class SaveServices;

/// The game's save services (a test puts them in force for a scope).
SaveServices& GetGameSaveServices();
/// Installs the game's save services in SaveServicesSlot (once; later calls keep them).
void InstallGameSaveServices();

}  // namespace zyn
