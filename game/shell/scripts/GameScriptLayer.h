#pragma once
// The game's script layer: registers the native script types at initialisation, makes the
// game-globals object from the general bank, and at exit lets the script objects go and
// shuts the collector down.
//
//   zyn::InstallGameScriptLayer();   // program start-up, before the game initialises
//   ...
//   zyn::ShutDownGameScripts();      // at exit

namespace zyn {

void InstallGameScriptLayer();
/// Detaches the script threads, releases the game-globals object and shuts the collector
/// down, logging what it freed and what still lives.
void ShutDownGameScripts();

}  // namespace zyn
