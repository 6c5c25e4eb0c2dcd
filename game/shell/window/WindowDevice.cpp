/*
 * Makes and tracks the game window's render device through the manager of the chosen back end.
 * Create merges the shell's settings with the window's parameters, and a success replaces the
 * stored parameters and resets the machine-wide device state. The state queries combine that
 * shared state with this object's own flag, so without a device they report usable and not lost.
 */
#include "game/shell/window/WindowDevice.h"

#include "engine/render/DeviceManager.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "game/shell/settings/RenderDeviceSettingsConversion.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {
namespace {

WindowDevice g_device;  // main thread

// The chosen manager's device goes, so that the next Init makes a new one rather than applying
// the settings to it.
void ReleaseChosenDevice() {
  if (GetRenderApiChoice() == kRenderApiChoiceD3D11) {
    if (PCDX11DeviceManager* manager = GetPCDX11DeviceManager()) manager->ReleaseDevice(kDeviceStatusIdle);
  } else if (PCDeviceManager* manager = GetPCDeviceManager()) {
    manager->ReleaseDevice(kD3D9StatusIdle);
  }
}

}  // namespace

bool WindowDevice::Create(const DeviceParams& params) {
  // Read before the flag is cleared: GetDeviceState answers usable once hasDevice_ is false, and a
  // removed or hung device would then not be released below.
  const int32_t state = GetDeviceState();
  // Cleared up front so that every early return leaves the object without a device.
  hasDevice_ = false;
  IPCDeviceManager* manager = GetDeviceManager();
  if (manager == nullptr) return false;
  // A removed or hung device is never used again.
  if (state == kDeviceRemoved || state == kDeviceHung) ReleaseChosenDevice();
  PCGameShell* shell = GetPCGameShell();
  // Without a shell, the manager's current settings are the base; the window's parameters then
  // override mode, refresh rate and adapter in this copy.
  RenderDeviceSettings device = shell != nullptr ? ToRenderDeviceSettings(shell->GetSettings()) : *manager->GetSettings();
  device.fullscreen = params.fullscreen;
  device.exclusiveFullscreen = params.exclusiveFullscreen;
  device.fullscreenRefreshRate = params.refreshRate;
  // In windowed mode params carry the client size, which must not replace the full-screen size
  // from the settings.
  if (params.fullscreen) {
    device.fullscreenWidth = params.width;
    device.fullscreenHeight = params.height;
  }
  if (GetRenderApiChoice() == kRenderApiChoiceD3D11) {
    device.dx11AdapterId = params.adapter;
    device.dx11OutputId = params.output;
  } else {
    device.d3d9AdapterId = params.adapter;
  }
  if (!InitRenderDeviceManager(params.window, device)) return false;
  params_ = params;
  hasDevice_ = true;
  platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
  system.deviceState = kDeviceUsable;  // a new device starts usable
  system.deviceLost = false;
  return true;
}

int32_t WindowDevice::GetDeviceState() const {
  if (!hasDevice_) return kDeviceUsable;
  const platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
  // A recorded state such as removed or hung takes precedence over the Direct3D 9 lost flag.
  if (system.deviceState != kDeviceUsable) return system.deviceState;
  return IsDeviceLost() ? kDeviceLost : kDeviceUsable;
}

bool WindowDevice::IsDeviceLost() const {
  return hasDevice_ && GetRenderApiChoice() == kRenderApiChoiceD3D9 && platform::d3d::GetD3DSystem().deviceLost;
}

bool WindowDevice::RestoreDevice() {
  // A device that is not lost needs no reset; with no device at all this returns false.
  if (!IsDeviceLost()) return hasDevice_;
  // The manager resets the device once it can be, or makes a new one when the reset fails.
  if (IPCDeviceManager* manager = GetDeviceManager()) manager->CheckDeviceLost();
  return !IsDeviceLost();
}

WindowDevice& GetWindowDevice() { return g_device; }

bool CreateRenderDevice(const DeviceParams& params) { return g_device.Create(params); }

const platform::d3d::Adapter* GetMachineAdapter(int32_t index) {
  const auto& adapters = platform::d3d::GetD3DSystem().adapters;
  // The sign test comes first because a negative index cast to size_t becomes huge. The result
  // points at the system's own entry, not a copy.
  return index >= 0 && static_cast<size_t>(index) < adapters.size() ? &adapters[index] : nullptr;
}

const platform::d3d::Output* GetMachineOutput(int32_t adapter, int32_t output) {
  const platform::d3d::Adapter* found = GetMachineAdapter(adapter);
  // A bad adapter index ends here too, since GetMachineAdapter gives null for it.
  if (found == nullptr || output < 0 || static_cast<size_t>(output) >= found->outputs.size()) return nullptr;
  return &found->outputs[output];
}

}  // namespace zyn
