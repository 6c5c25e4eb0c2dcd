#pragma once
// The main loop: game start, the frames, and the exit. The least slice so far: it is
// entered, logs so, and returns as the loop does when the game could not be started.
//
//   zyn::RunMainLoop();   // the start-up's last step

namespace zyn {

/// Runs the game; returns only when the game could not be started.
void RunMainLoop();

}  // namespace zyn
