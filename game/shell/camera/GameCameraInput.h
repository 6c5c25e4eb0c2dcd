#pragma once
// The camera's view of the shell's input: whether the game holds the mouse, the pointer's
// and the wheel's movement this frame, the raw mouse's scale and the current profile's
// invert options for aiming. InstallGameCameraServices puts it in place.

namespace zyn {

class CameraInputServices;

/// The shell's answers to the follow cameras' input questions.
CameraInputServices& GameCameraInput();

}  // namespace zyn
