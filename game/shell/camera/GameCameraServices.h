#pragma once
// The game's side of the camera's seams: the players the camera reads (from the player
// layer, each on view 0 without controls or lock-on of its own until the player list gives
// them) and the input mappings it makes (over the shell's input-action tracker).
//
//   zyn::InstallGameCameraServices();   // StartGame, once
//   zyn::LogCameraSummary();            // the benchmark's end

namespace zyn {

/// Installs the camera's players and controls factory for good.
void InstallGameCameraServices();
/// Logs the cameras' work: components, views and their sources, controllers made by kind,
/// pushes, pops, requests applied, shakes started, cuts, and view 0's position, heading and
/// field of view.
void LogCameraSummary();

}  // namespace zyn
