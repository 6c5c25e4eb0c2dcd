#pragma once
// The game's network manager from start-up to exit: made once while the game initialises,
// with the file layers' waits pumping it, and its line written to the log at exit.
//
//   zyn::StartGameNetwork();     // InitGame
//   zyn::LogNetworkAtExit();     // ExitGame: the network line

namespace zyn {

/// Makes and initialises the network manager (once), installs its answers to the lower
/// layers and lets the loading waits pump it.
void StartGameNetwork();
/// Writes the network line: role, layer state, pending and replicated objects by class.
void LogNetworkAtExit();

}  // namespace zyn
