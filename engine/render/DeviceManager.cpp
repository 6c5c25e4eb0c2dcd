#include "engine/render/DeviceManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/core/log/Log.h"
#include "engine/render/RenderMode.h"

namespace zyn {
namespace {
// Main thread only, as start-up and the window handling that use it.
std::unique_ptr<DeviceManager> g_managers[2];
RendererKind g_kind = RendererKind::D3D9;

bool D3D11Usable(const platform::d3d::D3DSystem& system) {
  if (!system.d3d11Available) return false;
  for (const platform::d3d::Adapter& adapter : system.adapters) {
    if (adapter.featureLevel >= platform::d3d::kFeatureLevel10_0) return true;
  }
  return false;
}

uint32_t BestFeatureLevel(const platform::d3d::D3DSystem& system) {
  uint32_t best = 0;
  for (const platform::d3d::Adapter& adapter : system.adapters) best = std::max(best, adapter.featureLevel);
  return best;
}
}  // namespace

int32_t DeviceManager::GetAdapterCount() const {
  return static_cast<int32_t>(platform::d3d::GetD3DSystem().adapters.size());
}

const platform::d3d::Adapter* DeviceManager::GetAdapter(int32_t index) const {
  const auto& adapters = platform::d3d::GetD3DSystem().adapters;
  return index >= 0 && static_cast<size_t>(index) < adapters.size() ? &adapters[index] : nullptr;
}

const platform::d3d::Output* DeviceManager::GetOutput(int32_t adapter, int32_t output) const {
  const platform::d3d::Adapter* found = GetAdapter(adapter);
  if (found == nullptr || output < 0 || static_cast<size_t>(output) >= found->outputs.size()) return nullptr;
  return &found->outputs[output];
}

bool DeviceManager::IsDebugRuntimeActive() const { return platform::d3d::GetD3DSystem().debugRuntime; }

void DeviceManager::FindNearestDisplayMode(int32_t adapter, int32_t output, uint16_t* width,
                                           uint16_t* height) const {
  const platform::d3d::Output* found = GetOutput(adapter, output);
  if (found == nullptr) found = GetOutput(0, 0);
  if (found == nullptr || found->modes.empty()) return;
  const platform::d3d::DisplayMode* best = nullptr;
  int64_t bestDistance = INT64_MAX;
  for (const platform::d3d::DisplayMode& mode : found->modes) {
    const int64_t dw = int64_t{mode.width} - *width;
    const int64_t dh = int64_t{mode.height} - *height;
    const int64_t distance = dw * dw + dh * dh;
    if (distance < bestDistance) {
      best = &mode;
      bestDistance = distance;
    }
  }
  *width = best->width;
  *height = best->height;
}

uint8_t DeviceManager::GetDefaultRefreshRate() const {
  platform::DesktopMode mode;
  return platform::GetDesktopMode(&mode) && mode.refreshRate != 0 ? mode.refreshRate : 60;
}

bool DeviceManager::SupportsStereo(int32_t adapter) const {
  const platform::d3d::Adapter* found = GetAdapter(adapter);
  return found != nullptr && found->stereo;
}

bool DeviceManager::SupportsHighPrecisionTargets(int32_t adapter) const {
  const platform::d3d::Adapter* found = GetAdapter(adapter);
  return found != nullptr && found->highPrecisionTargets;
}

bool DeviceManager::CreateDevice(const DeviceParams& params) {
  platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
  hasDevice_ = false;
  if (system.failedDeviceCreations > 0) {
    --system.failedDeviceCreations;
    return false;
  }
  params_ = params;
  hasDevice_ = true;
  system.deviceState = kDeviceUsable;  // a new device starts usable
  system.deviceLost = false;
  return true;
}

int32_t DeviceManager::GetDeviceState() const {
  if (!hasDevice_) return kDeviceUsable;
  const platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
  if (system.deviceState != kDeviceUsable) return system.deviceState;
  return IsDeviceLost() ? kDeviceLost : kDeviceUsable;
}

bool DeviceManager::IsDeviceLost() const {
  return hasDevice_ && kind_ == RendererKind::D3D9 && platform::d3d::GetD3DSystem().deviceLost;
}

bool DeviceManager::RestoreDevice() {
  if (!IsDeviceLost()) return hasDevice_;
  platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
  if (system.failedDeviceResets > 0) {
    --system.failedDeviceResets;
    return false;
  }
  system.deviceLost = false;
  ++system.deviceResets;
  return true;
}

bool ChooseRenderer(bool allowD3D11, int32_t* renderApi) {
  const platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
  const bool d3d9 = system.d3d9Available && !system.adapters.empty();
  const bool d3d11 = D3D11Usable(system);
  if (*renderApi == kRenderApiD3D9 && !d3d9) *renderApi = kRenderApiAutomatic;
  if (!d3d11 && (*renderApi == kRenderApiD3D11Level10 || *renderApi == kRenderApiD3D11)) {
    *renderApi = kRenderApiAutomatic;
  }
  if (*renderApi == kRenderApiD3D11 && BestFeatureLevel(system) < platform::d3d::kFeatureLevel11_0) {
    *renderApi = kRenderApiAutomatic;
  }
  if (!d3d9 && !d3d11) return false;
  g_kind = d3d11 && allowD3D11 && *renderApi != kRenderApiD3D9 ? RendererKind::D3D11 : RendererKind::D3D9;
  if (!d3d9 && g_kind == RendererKind::D3D9) return false;  // Direct3D 11 alone, but not allowed
  if (d3d9) g_managers[0] = std::make_unique<DeviceManager>(RendererKind::D3D9);
  if (d3d11) g_managers[1] = std::make_unique<DeviceManager>(RendererKind::D3D11);
  return true;
}

bool IsD3D11Usable() { return D3D11Usable(platform::d3d::GetD3DSystem()); }

RendererKind GetRendererKind() { return g_kind; }

DeviceManager* GetDeviceManager() { return g_managers[static_cast<int>(g_kind)].get(); }

bool CreateRenderDevice(const DeviceParams& params) {
  DeviceManager* manager = GetDeviceManager();
  return manager != nullptr && manager->CreateDevice(params);
}

void SetRendererInUse() {
  g_managers[g_kind == RendererKind::D3D11 ? 0 : 1].reset();
  RenderMode = g_kind == RendererKind::D3D11 ? kRenderModeD3D11 : kRenderModeD3D9;
  Log(g_kind == RendererKind::D3D11 ? "[Render] Using DirectX 11" : "[Render] Using DirectX 9");
}

void ReleaseRenderers() {
  g_managers[0].reset();
  g_managers[1].reset();
}

}  // namespace zyn
