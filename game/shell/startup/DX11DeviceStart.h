#pragma once
// Start-up's Direct3D 11 render resources and the managers' end: once the chosen Direct3D 11
// manager has made the game window's device, the device's built-in shader libraries are made;
// at exit the manager's line is logged, the libraries go and both managers are shut down.
//
//   zyn::StartDX11RenderResources(settings);   // after ReportRenderApi
//   ...
//   zyn::StopRenderDeviceManagers();   // "[Render] adapters A, device feature level L, ..."

#include "game/shell/settings/GraphicsSettings.h"

namespace zyn {

/// Makes the built-in resources when Direct3D 11 is in use and has a device; false otherwise
/// or when the built-in shader section is damaged (logged).
bool StartDX11RenderResources(const GraphicsSettings& settings);
/// Logs the Direct3D 11 manager's line (when its resources were made), drops them, and shuts
/// the managers down, so that the worker ends before the process does.
void StopRenderDeviceManagers();

}  // namespace zyn
