#pragma once
// The camera's view of the shell: the game flow's frame steps and clocks, the active input
// device, a player's movement stick and the display's aspect.
// InstallGameCameraServices puts them in place.

namespace zyn {

class CameraShellServices;

/// The shell's answers to the camera.
CameraShellServices& GameCameraClocks();

}  // namespace zyn
