#pragma once
// Start-up's use of the Direct3D 11 device manager while the shell's window and settings code
// still drives the earlier renderer choice: when Direct3D 11 was chosen, the manager is
// acquired and initialised for the game window with the shell's settings, the device's
// built-in shader libraries are made, and at exit it logs what it did and is released.
//
//   if (!StartDX11DeviceManager(settings)) ...   // logged; the game goes on without it
//   ...
//   StopDX11DeviceManager();   // "[Render] adapters A, device feature level L, ..."

#include "game/shell/settings/GraphicsSettings.h"

namespace zyn {

/// Acquires and initialises the manager when Direct3D 11 is in use; the settings take the
/// refresh rate it settled on. False when it could not be set up.
bool StartDX11DeviceManager(GraphicsSettings* settings);
/// Logs the manager's line and releases it; nothing when it was not started.
void StopDX11DeviceManager();

}  // namespace zyn
