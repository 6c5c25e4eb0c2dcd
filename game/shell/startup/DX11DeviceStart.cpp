#include "game/shell/startup/DX11DeviceStart.h"

#include "engine/core/log/Log.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "game/shell/settings/RenderDeviceSettingsConversion.h"
#include "game/shell/window/GameWindow.h"

namespace zyn {
namespace {
bool g_started = false;  // main thread
// The device's built-in libraries: they live as long as the device.
PCDX11BuiltInShaderLibs g_builtInLibraries;
}  // namespace

bool StartDX11DeviceManager(GraphicsSettings* settings) {
  if (g_started || GetRendererKind() != RendererKind::D3D11) return false;
  RenderDeviceSettings device = ToRenderDeviceSettings(*settings);
  PCDX11DeviceManager* manager = AcquirePCDX11DeviceManager(device);
  if (manager == nullptr) {
    Log("[Render] The Direct3D 11 device manager could not be set up");
    return false;
  }
  g_started = true;
  if (device.fullscreenRefreshRate == 0) manager->ValidateDisplayMode(device, &device.fullscreenRefreshRate);
  if (!manager->Init(GetGameWindow(), device)) {
    Log("[Render] The Direct3D 11 device manager made no device");
    return false;
  }
  TakeRenderDeviceSettings(*manager->GetSettings(), settings);
  const AdapterInfo* adapter = manager->GetCurrentAdapter();
  CreateBuiltInResources(&g_builtInLibraries, BuiltInShaderSectionBytes(), manager->GetShaderManager(),
                         adapter != nullptr ? adapter->featureLevel : 0u, settings->quality.hairQuality);
  return true;
}

void StopDX11DeviceManager() {
  if (!g_started) return;
  PCDX11DeviceManager* manager = GetPCDX11DeviceManager();
  int32_t shaders = 0;
  int32_t distinct = 0;
  for (int kind = 0; kind < kPCDX11ShaderKindCount; ++kind) {
    const ShaderKindCounters& counters = manager->GetShaderManager()->Counters(static_cast<PCDX11ShaderKind>(kind));
    shaders += counters.tableReferences;
    distinct += counters.distinctObjects;
  }
  const AdapterInfo* adapter = manager->GetCurrentAdapter();
  const uint32_t level = adapter != nullptr ? adapter->featureLevel : 0u;
  Log("[Render] adapters %d, device feature level %u_%u, worker creations %u, releases %u, shaders %d (distinct %d)",
      manager->GetAdapterCount(), level >> 12, (level >> 8) & 0xFu,
      manager->GetWorker().GetCreationCount(), manager->GetWorker().GetReleaseCount(), shaders, distinct);
  g_builtInLibraries.Release();
  ReleasePCDX11DeviceManager();
  g_started = false;
}

}  // namespace zyn
