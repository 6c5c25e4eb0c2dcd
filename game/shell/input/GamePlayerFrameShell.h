#pragma once
// The game's answers to what the player's frame asks of the shell: her stick feed reads the
// four analog axes of the input service while her input binding is active (she is no replica
// and her device has an input state). The time scope, the linked-instance step and the
// control axes keep the least shell's answers.
//
//   zyn::InstallGamePlayerFrameShell();   // the game's start-up

namespace zyn {

class PlayerFrameShell;

/// The game's player frame shell (one for the program).
PlayerFrameShell& GetGamePlayerFrameShell();
/// Installs it as the players' frame shell.
void InstallGamePlayerFrameShell();

}  // namespace zyn
