#pragma once
// The game's side of the camera's seams: the players the camera reads (from the player
// layer: each one's view, own controls and camera lock) and the input mappings it makes
// (over the shell's input-action tracker); and the camera's side of the player's: her camera
// component as her stick, her cheat and her view reach it.
//
//   zyn::InstallGameCameraServices();   // StartGame, once
//   zyn::LogCameraSummary();            // the benchmark's end

namespace zyn {

class CameraPlayers;

/// The players as the camera reads them from the player list (what the install puts in place).
CameraPlayers& GameCameraPlayers();
/// Installs the camera's clocks, players and controls factory, and the player's camera, for good.
void InstallGameCameraServices();
/// Logs the cameras' work: components, views and their sources, controllers made by kind,
/// pushes, pops, requests applied, shakes started, cuts, and view 0's position, heading and
/// field of view.
void LogCameraSummary();

}  // namespace zyn
