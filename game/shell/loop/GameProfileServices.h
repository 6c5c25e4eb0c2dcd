#pragma once
// What the profile asks of the game, answered from what the game has so far: the current
// user of the user manager, the deferred profile save, the session role, the top-level
// state, the award records, achievements and weapon chains of the progression data, the
// multiplayer level table of the game-flow data, the localized texts, the current language,
// the subtitle language setting, the vibration switch and the pad rumble. The multiplayer
// item data and the other switches the options drive keep the least answers until they land.
//
//   zyn::InstallGameProfileServices();   // in InitGame, with the save services

namespace zyn {

class ProfileServices;

/// The game's profile services (a test puts them in force for a scope).
ProfileServices& GetGameProfileServices();
/// Installs them in ProfileServicesSlot.
void InstallGameProfileServices();

}  // namespace zyn
