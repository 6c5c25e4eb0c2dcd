/*
 * Makes the Direct3D 11 built-in resources once its manager has a device, and ends both APIs'
 * devices and managers at exit. A single flag ties the two halves together: the stop logs and
 * releases Direct3D 11 resources only after a start got past its checks, but shuts down the rest
 * in either case.
 */
#include "game/shell/startup/DX11DeviceStart.h"

#include "engine/core/log/Log.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/terrain/PCDX11TerrainRenderServices.h"
#include "game/shell/startup/D3D9DeviceStart.h"
#include "game/shell/window/WindowDevice.h"

namespace zyn {
namespace {
bool g_started = false;  // main thread
// The device's built-in libraries: they live as long as the device.
PCDX11BuiltInShaderLibs g_builtInLibraries;

void LogDX11Line(PCDX11DeviceManager* manager) {
  int32_t shaders = 0;
  int32_t distinct = 0;
  for (int kind = 0; kind < kPCDX11ShaderKindCount; ++kind) {
    const ShaderKindCounters& counters = manager->GetShaderManager()->Counters(static_cast<PCDX11ShaderKind>(kind));
    shaders += counters.tableReferences;
    distinct += counters.distinctObjects;
  }
  const AdapterInfo* adapter = manager->GetCurrentAdapter();
  const uint32_t level = adapter != nullptr ? adapter->featureLevel : 0u;
  // The feature level holds the major number in bits 12 and up and the minor in bits 8 to 11:
  // 0xb100 prints as 11_1. Without an adapter it prints 0_0.
  Log("[Render] adapters %d, device feature level %u_%u, worker creations %u, releases %u, shaders %d (distinct %d)",
      manager->GetAdapterCount(), level >> 12, (level >> 8) & 0xFu,
      manager->GetWorker().GetCreationCount(), manager->GetWorker().GetReleaseCount(), shaders, distinct);
}
}  // namespace

bool StartDX11RenderResources(const GraphicsSettings& settings) {
  PCDX11DeviceManager* manager = GetPCDX11DeviceManager();
  if (g_started || GetRenderApiChoice() != kRenderApiChoiceD3D11 || manager == nullptr ||
      manager->GetStatus() != kDeviceStatusCreated) {
    return false;
  }
  // Set before the resources are made, so even a failed creation is logged and released at the
  // stop, and a second start returns false.
  g_started = true;
  TerrainRenderServicesSlot().Install(PCDX11TerrainRenderServices());
  const AdapterInfo* adapter = manager->GetCurrentAdapter();
  return CreateBuiltInResources(&g_builtInLibraries, BuiltInShaderSectionBytes(), manager->GetShaderManager(),
                                adapter != nullptr ? adapter->featureLevel : 0u, settings.quality.hairQuality);
}

void StopRenderDeviceManagers() {
  if (g_started) {
    if (PCDX11DeviceManager* manager = GetPCDX11DeviceManager()) LogDX11Line(manager);
    // Released while the manager still exists, since the libraries were made through its shader
    // manager.
    g_builtInLibraries.Release();
    g_started = false;
  }
  StopD3D9RenderDevice();  // before the managers: it holds a reference of its own
  GetWindowDevice().Release();
  ShutdownRenderDeviceManagers();
}

}  // namespace zyn
