#pragma once
// The notification dialog's ties to the running game: the main tracker's top-level state,
// the menu manager's dialog movie, the window's cursor mode and player 0's input veto; and
// the notification base's input action states and frame time from the input layer and the
// main loop. Installed once at game initialisation.
//
//   InstallNotificationDialogs();   // creates the display manager over the shell host

namespace zyn {

/// Creates the notification display manager over the shell's host and puts the base's host
/// (action states, frame time) in force; once.
void InstallNotificationDialogs();

}  // namespace zyn
