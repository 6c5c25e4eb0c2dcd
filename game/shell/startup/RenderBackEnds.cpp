#include "game/shell/startup/RenderBackEnds.h"

#include "engine/render/DeviceManager.h"
#include "engine/render/dx11/AmdDisplayLibrary.h"
#include "engine/render/dx11/NvApi.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "game/shell/shell/PCGameShell.h"

namespace zyn {
namespace {

IPCDeviceManager* AcquireD3D9(const RenderDeviceSettings& settings) { return AcquirePCDeviceManager(settings); }

IPCDeviceManager* AcquireD3D11(const RenderDeviceSettings& settings) {
  return AcquirePCDX11DeviceManager(settings);
}

uint32_t NoFeatureLevel() { return 0; }

uint32_t D3D11FeatureLevel() {
  const PCDX11DeviceManager* manager = GetPCDX11DeviceManager();
  const AdapterInfo* adapter = manager != nullptr ? manager->GetCurrentAdapter() : nullptr;
  return adapter != nullptr ? adapter->featureLevel : 0u;
}

// The low-end adapter defaults change the shell's quality and full-screen size; the chosen
// manager validates the size that results.
void ApplyHardwareDefaults(RenderDeviceSettings* device) {
  PCGameShell* shell = GetPCGameShell();
  if (shell == nullptr) return;
  GraphicsSettings& settings = shell->GetSettings();
  settings.ApplyLowEndAdapterDefaults();
  device->fullscreenWidth = settings.fullscreenWidth;
  device->fullscreenHeight = settings.fullscreenHeight;
  device->textureQuality = settings.quality.textureMipBias;
  device->lodScale = settings.quality.lodScale;
}

// NVAPI first, then the AMD display library.
void UnloadVendorLibraries() {
  UnloadNvApi();
  UnloadAmdDisplayLibrary();
}

// The stereo driver switched stereo or moved its separation: the shell keeps and saves what
// the manager now holds.
void SaveStereoSettings(const RenderDeviceSettings& device) {
  PCGameShell* shell = GetPCGameShell();
  if (shell == nullptr) return;
  GraphicsSettings& settings = shell->GetSettings();
  settings.stereo = device.stereoEnabled;
  settings.stereoDepth = device.stereoDepth;
  settings.stereoStrength = device.stereoStrength;
  SaveShellGraphicsSettings();
}

}  // namespace

void InstallRenderDeviceManagers() {
  InstallStereoSettingsSaver(&SaveStereoSettings);
  InstallRenderBackEnds(RenderBackEnds{{&AcquireD3D9, &ReleasePCDeviceManager, &NoFeatureLevel},
                                       {&AcquireD3D11, &ReleasePCDX11DeviceManager, &D3D11FeatureLevel},
                                       &ApplyHardwareDefaults, &UnloadVendorLibraries});
}

}  // namespace zyn
