#pragma once
// Start-up's Direct3D 9 render device: once the chosen Direct3D 9 manager has made the game
// window's device, the render device is made on it and becomes the process device; at exit its
// line is logged and it goes before the managers do.
//
//   zyn::StartD3D9RenderDevice(params);   // after the window's device was made
//   ...
//   zyn::StopD3D9RenderDevice();   // "[Render] Direct3D 9 device 1280x720, textures T, ..."

#include "game/shell/window/WindowDevice.h"

namespace zyn {

/// Makes the render device when Direct3D 9 is in use and has a device; false otherwise or
/// when it cannot be made (logged; the least back end serves then).
bool StartD3D9RenderDevice(const DeviceParams& params);
/// Logs the device's line and destroys it; nothing without one.
void StopD3D9RenderDevice();

}  // namespace zyn
