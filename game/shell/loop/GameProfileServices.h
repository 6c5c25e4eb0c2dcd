#pragma once
// What the profile asks of the game, answered from what the game has so far: the current
// user of the user manager, the deferred profile save, the session role, the top-level
// state and the award lists of the progression data. Answers of what is not built or not
// packed yet (award records, achievements, multiplayer data, the options' switches) stay
// the least ones until they land.
//
//   zyn::InstallGameProfileServices();   // in InitGame, with the save services

namespace zyn {

class ProfileServices;

/// The game's profile services (a test puts them in force for a scope).
ProfileServices& GetGameProfileServices();
/// Installs them in ProfileServicesSlot.
void InstallGameProfileServices();

}  // namespace zyn
