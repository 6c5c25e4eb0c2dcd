#pragma once
// What a runnable's values ask of the game: they are written into the script system's
// persistent variables (so a checkpoint keeps them). No chapter replay substitutes objects:
// the chapter-select menu and the player profile that would ask for it are not built.
//
//   zyn::InstallGameRunnableServices();   // start-up, with the game's script layer

namespace zyn {

class RunnableServices;

/// The game's runnable services (a test puts them in force for a scope).
RunnableServices& GetGameRunnableServices();
/// Puts them in force.
void InstallGameRunnableServices();

}  // namespace zyn
