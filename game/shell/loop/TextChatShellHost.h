#pragma once
// The text chat's ties to the running game: the main tracker's top-level state and the menu
// screens, the menu manager's chat movie, the window's cursor mode and typed characters,
// player 0's input actions and veto, the match's game mode and team, and the network's
// text-chat object, which sends the typed lines and hands back the lines it accepts.
// Installed once at game initialisation.
//
//   InstallTextChat();   // gives the chat the shell host, the network the chat display

namespace zyn {

/// Gives the text-chat display manager the shell's host and the network's chat object the
/// display; once.
void InstallTextChat();

}  // namespace zyn
