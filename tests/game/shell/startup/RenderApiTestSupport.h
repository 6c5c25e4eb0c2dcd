#pragma once
// The back-end choice as start-up makes it, for the shell's tests.
//
//   ASSERT_TRUE(::test::ChooseRenderApiAs(true));   // Direct3D 11 on the default machine
//   ...
//   zyn::StopRenderDeviceManagers();

#include <cstdint>
#include <vector>

#include "engine/render/DeviceManager.h"
#include "game/shell/startup/DX11DeviceStart.h"
#include "game/shell/startup/RenderBackEnds.h"
#include "platform/d3d/D3DSystem.h"

namespace test {

/// Installs the program's managers and chooses with the "RenderAPI" value, no hardware defaults.
/// A machine without monitors gets a 1920 x 1080 one on its first adapter, with the usual modes:
/// the Direct3D 11 manager lists only adapters that show on a monitor.
inline bool ChooseRenderApiAs(bool allowDX11, int32_t renderApi = zyn::kRenderApiAutomatic) {
  std::vector<platform::d3d::Adapter>& adapters = platform::d3d::GetD3DSystem().adapters;
  if (!adapters.empty() && adapters[0].outputs.empty()) {
    const platform::Monitor monitor{1, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 531, 299, 60};
    adapters[0].outputs.push_back(platform::d3d::Output{monitor.handle, platform::d3d::DefaultModesFor(monitor)});
  }
  zyn::InstallRenderDeviceManagers();
  zyn::RenderDeviceSettings settings;
  settings.renderApi = renderApi;
  return zyn::ChooseRenderApi(allowDX11, &settings, false);
}

}  // namespace test
