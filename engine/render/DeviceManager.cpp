/*
 * Acquires the managers of the installed back ends, records which one is chosen and later drops
 * the other. The choice is only a number: GetDeviceManager maps it to a held pointer, which can be
 * null. The state is process-wide and has no lock, so the calls belong on one thread, in the order
 * install, choose, initialise, report, shut down.
 */
#include "engine/render/DeviceManager.h"

#include "engine/core/log/Log.h"
#include "engine/render/device/RenderMode.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {
namespace {

// One back end's manager as the choice holds it: at most one reference.
struct HeldBackEnd {
  RenderBackEnd backEnd{};
  IPCDeviceManager* manager = nullptr;

  // A manager already held is returned without a new acquire, so repeated choices still own one
  // reference. A failed acquire leaves null and is tried again on the next call.
  IPCDeviceManager* Acquire(const RenderDeviceSettings& settings) {
    if (manager == nullptr && backEnd.acquire != nullptr) manager = backEnd.acquire(settings);
    return manager;
  }
  void Release() {
    if (manager == nullptr) return;
    manager = nullptr;
    backEnd.release();
  }
};

// Start-up thread only, as the choice and the managers' creation.
HeldBackEnd g_d3d9;
HeldBackEnd g_d3d11;
void (*g_applyHardwareDefaults)(RenderDeviceSettings*) = nullptr;
void (*g_unloadVendorLibraries)() = nullptr;
int32_t g_choice = kRenderApiChoiceNone;
bool g_dx11Available = false;

}  // namespace

// Install before the first choice: a manager already held would stay, but its release would go to
// the newly installed function.
void InstallRenderBackEnds(const RenderBackEnds& backEnds) {
  g_d3d9.backEnd = backEnds.d3d9;
  g_d3d11.backEnd = backEnds.d3d11;
  g_applyHardwareDefaults = backEnds.applyHardwareDefaults;
  g_unloadVendorLibraries = backEnds.unloadVendorLibraries;
}

IPCDeviceManager* GetDeviceManager() {
  switch (g_choice) {
    case kRenderApiChoiceD3D9: return g_d3d9.manager;
    case kRenderApiChoiceD3D11: return g_d3d11.manager;
    default: return nullptr;
  }
}

int32_t GetRenderApiChoice() { return g_choice; }

bool IsDX11Available() { return g_dx11Available; }

bool ChooseRenderApi(bool allowDX11, RenderDeviceSettings* settings, bool applyDefaults) {
  const bool d3d9 = g_d3d9.Acquire(*settings) != nullptr;
  // With allowDX11 false nothing is acquired here, yet a manager from an earlier call stays held,
  // which the feature level test below relies on.
  const bool d3d11 = allowDX11 && g_d3d11.Acquire(*settings) != nullptr;
  g_dx11Available = d3d11;
  // Done before the choice, so a request for 9 without a Direct3D 9 manager becomes 0 and can
  // still pick Direct3D 11.
  if (settings->renderApi == kRenderApiD3D9 && !d3d9) settings->renderApi = kRenderApiAutomatic;
  if (d3d11) {
    // Only 9 picks Direct3D 9 here; 0, 10 and 11 all pick Direct3D 11.
    g_choice = settings->renderApi == kRenderApiD3D9 ? kRenderApiChoiceD3D9 : kRenderApiChoiceD3D11;
  } else {
    // Example: allowDX11 is false and a manager is held at level 11.0. A setting of 11 is kept, a
    // setting of 10 becomes 0, and Direct3D 9 is chosen for this run either way.
    const bool level11 = g_d3d11.manager != nullptr && g_d3d11.backEnd.currentFeatureLevel != nullptr &&
                         g_d3d11.backEnd.currentFeatureLevel() >= platform::d3d::kFeatureLevel11_0;
    if (settings->renderApi == kRenderApiD3D11Level10 || (settings->renderApi == kRenderApiD3D11 && !level11)) {
      settings->renderApi = kRenderApiAutomatic;
    }
    g_choice = kRenderApiChoiceD3D9;
  }
  // Runs before the refresh rate test, so a rate the defaults leave at 0 is still filled in. The
  // choice is already made and does not follow a change to renderApi.
  if (applyDefaults && g_applyHardwareDefaults != nullptr) g_applyHardwareDefaults(settings);
  IPCDeviceManager* chosen = GetDeviceManager();
  if (chosen != nullptr && settings->fullscreenRefreshRate == 0) {
    chosen->ValidateDisplayMode(*settings, &settings->fullscreenRefreshRate);
  }
  return d3d9 || d3d11;
}

bool InitRenderDeviceManager(uint32_t window, const RenderDeviceSettings& settings) {
  IPCDeviceManager* manager = GetDeviceManager();
  return manager != nullptr && manager->Init(window, settings);
}

void ReportRenderApi() {
  if (g_choice == kRenderApiChoiceD3D11) {
    g_d3d9.Release();
    RenderMode = kRenderModeD3D11;
    Log("[Render] Using DirectX 11");
  } else {
    // No choice at all also lands here, so call this only after ChooseRenderApi.
    g_d3d11.Release();
    RenderMode = kRenderModeD3D9;
    Log("[Render] Using DirectX 9");
  }
}

void ShutdownRenderDeviceManagers() {
  g_d3d9.Release();
  g_d3d11.Release();
  if (g_unloadVendorLibraries != nullptr) g_unloadVendorLibraries();
  g_choice = kRenderApiChoiceNone;
}

}  // namespace zyn
