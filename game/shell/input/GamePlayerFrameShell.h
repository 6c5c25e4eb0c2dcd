#pragma once
// The game's answers to what the player's frame asks of the shell while her input binding is
// active (she is no replica and her device has an input state): her stick feed reads the four
// analog axes of the input service, and her control axes become her device's view basis.
// The time scope and the linked-instance step keep the least shell's answers.
//
//   zyn::InstallGamePlayerFrameShell();   // the game's start-up

namespace zyn {

class PlayerFrameShell;

/// The game's player frame shell (one for the program).
PlayerFrameShell& GetGamePlayerFrameShell();
/// Installs it as the players' frame shell.
void InstallGamePlayerFrameShell();

}  // namespace zyn
