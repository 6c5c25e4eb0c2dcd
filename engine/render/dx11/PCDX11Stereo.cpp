// The device manager's vendor steps: NVIDIA stereo and depth bounds, AMD's linked GPU count,
// its Direct3D extension with the quad-buffer stereo modes, and the names, stereo kinds and
// centre displays the vendors' libraries add to the outputs.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/AmdDisplayLibrary.h"
#include "engine/render/dx11/LinkedGpuCount.h"
#include "engine/render/dx11/NvApi.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/SurroundViewports.h"
#include "platform/d3d/VendorLibraries.h"

namespace zyn {
namespace {

using platform::d3d::GetVendorLibraries;
using platform::d3d::kVendorOk;

constexpr int32_t kNvDirectDriverMode = 2;
constexpr int32_t kNvLeftEye = 2;
constexpr uint64_t kNvStereoNotificationMessage = 3000;
constexpr float kPercent = 100.0f;
constexpr float kFromPercent = 0.01f;

// Null until InstallStereoSettingsSaver is called; PollStereo then still updates the settings but
// saves nothing.
StereoSettingsSaver g_stereoSettingsSaver = nullptr;

// The driver takes one separation in percent, the settings hold two fractions, and the larger one
// is sent: depth 0.3 and strength 0.5 give 50. FollowStereoDriver compares the driver's value with
// the same maximum, so the two must change together.
float Separation(const RenderDeviceSettings& settings) {
  return std::max(settings.stereoDepth, settings.stereoStrength) * kPercent;
}

}  // namespace

// Sets nvStereoEnabled_ only when NvAPI is up, the driver reports stereo as on and direct mode was
// accepted; every earlier return leaves it as it was. ApplyNvidiaStereoSettings and PollStereo do
// nothing without this flag. NvAPI expects the driver mode to be set before the Direct3D device is
// created.
void PCDX11DeviceManager::ProbeNvidiaStereo() {
  if (!InitializeNvApiOnce()) return;
  platform::d3d::VendorLibraries& vendors = GetVendorLibraries();
  bool enabled = false;
  const int32_t status = vendors.NvStereoIsEnabled(&enabled);
  if (status != kVendorOk) {
    Log("NvAPI_Stereo_IsEnabled() returned an error: %d", status);
    return;
  }
  // Stereo switched off in the driver is a normal state, so it is not logged as an error.
  if (!enabled) return;
  const int32_t mode = vendors.NvStereoSetDriverMode(kNvDirectDriverMode);
  if (mode != kVendorOk) {
    Log("NvAPI_StereoSetDriverMode() returned an error: %d", mode);
    return;
  }
  nvStereoEnabled_ = true;
  Log("m_nvStereoEnabled = true;");
}

// Finds support by trying it: the test is switched on over the full 0 to 1 range, and a refusal
// means unsupported. It needs a live device_.
void PCDX11DeviceManager::ProbeDepthBounds() {
  if (!isNvidia_ || !IsNvApiLoaded()) return;
  platform::d3d::VendorLibraries& vendors = GetVendorLibraries();
  if (vendors.NvSetDepthBoundsTest(device_, true, 0.0f, 1.0f) != kVendorOk) return;
  // The trial call left the test on, so it is switched off again before rendering starts to rely
  // on the device state.
  vendors.NvSetDepthBoundsTest(device_, false, 0.0f, 1.0f);
  depthBoundsSupported_ = true;
  Log("NVAPI Depth Bounds Test supported.");
}

// The handle is stored and marked as loaded only after all three calls succeed, so the members
// never describe a half-configured handle. Both device_ and window_ must be set before this runs.
void PCDX11DeviceManager::CreateNvidiaStereoHandle() {
  platform::d3d::VendorLibraries& vendors = GetVendorLibraries();
  uint32_t handle = 0;
  const bool made = vendors.NvStereoCreateHandle(device_, &handle) == kVendorOk;
  if (made && vendors.NvStereoSetActiveEye(handle, kNvLeftEye) == kVendorOk &&
      vendors.NvStereoSetNotificationMessage(handle, window_, kNvStereoNotificationMessage) == kVendorOk) {
    nvStereoHandle_ = handle;
    nvStereoLoaded_ = true;
    Log("m_nvStereoLoaded = true;");
    return;
  }
  // Reached when a step failed: a handle that was created but not fully set up is destroyed here,
  // because no member remembers it.
  if (made && handle != 0) vendors.NvStereoDestroyHandle(handle);
}

void PCDX11DeviceManager::DestroyNvidiaStereoHandle() {
  // Zero stands for no handle, which makes a second call harmless.
  if (nvStereoHandle_ == 0) return;
  GetVendorLibraries().NvStereoDestroyHandle(nvStereoHandle_);
  // The loaded byte stays: the settings are validated against it before the next device.
  nvStereoHandle_ = 0;
}

void PCDX11DeviceManager::CountLinkedGpus() {
  const int32_t primary = GetVendorLibraries().GetPrimaryDisplayIndex();
  Log("\nATIAGSGetDefaultDisplayIndex says %i.\n", primary);
  int32_t count = 1;
  // When the count cannot be had, linkedGpuCount_ keeps its earlier value.
  if (zyn::GetLinkedGpuCount(primary, &count)) {
    linkedGpuCount_ = count;
    Log("CROSSFIRE GPU count %i.\n", count);
  }
}

void PCDX11DeviceManager::LoadAmdExtension() {
  // An open stereo extension is kept, so repeated calls do not create a second one.
  if (amdStereo_) return;
  platform::d3d::VendorLibraries& vendors = GetVendorLibraries();
  if (!vendors.AmdExtensionPresent()) {
    Log("Could not find AmdDxExtCreate11!");
    return;
  }
  if (!vendors.AmdExtensionCreate(device_)) {
    Log("AmdDxExtCreate11 Failed!");
    return;
  }
  // Set as soon as creation succeeds, because ReleaseAmdExtension releases the extension only when
  // this flag is set.
  amdExtension_ = true;
  uint32_t major = 0, minor = 0;
  if (!vendors.AmdExtensionVersion(&major, &minor)) {
    Log("AmdDxExt GetVersion Failed!");
    return;
  }
  Log("AMD DirectX eXtension version: %d.%d", major, minor);
  if (vendors.AmdExtensionOpenStereo()) {
    amdStereo_ = true;
    Log("Loaded AMD stereoscopic extension!");
    return;
  }
  Log("Could not load AMD stereoscopic extension!");
  // The extension is wanted for stereo alone, so without it the extension is released and both
  // flags are cleared.
  ReleaseAmdExtension();
}

void PCDX11DeviceManager::ReleaseAmdExtension() {
  if (amdExtension_) GetVendorLibraries().AmdExtensionRelease();
  amdExtension_ = false;
  amdStereo_ = false;
}

// Without AMD stereo the adapter's list is left untouched. With it the list is cleared before the
// query, so a failed query leaves an empty list and not the modes of an earlier call.
void PCDX11DeviceManager::BuildAmdStereoModeList(AdapterInfo* adapter) {
  if (!amdStereo_) return;
  adapter->amdStereoModes.clear();
  std::vector<platform::d3d::ModeDescription> listed;
  if (!GetVendorLibraries().AmdStereoModes(adapter->modeListFormat, &listed)) return;
  adapter->amdStereoModes = FoldModes(listed, false);
  Log("AMD Stereo Modes:\n");
  for (const DisplayModeInfo& mode : adapter->amdStereoModes) {
    std::string line = std::to_string(mode.width) + "x" + std::to_string(mode.height) + " @(";
    // std::to_string prints the uint8_t as a number, where a stream would print a character. A
    // mode with rates 60 and 120 logs as "1920x1080 @(60, 120, )".
    for (uint8_t rate : mode.refreshRates) line += std::to_string(rate) + ", ";
    Log("%s)\n", line.c_str());
  }
  Log("\n");
}

// Works by vendor: on AMD the name and stereo kind come from the display library and the EDID
// block, on NVIDIA only the surround centre of each mode is filled in. Other adapters leave the
// output unchanged.
void PCDX11DeviceManager::AddVendorOutputInfo(const std::string& deviceName, uint32_t number, OutputInfo* output) {
  platform::d3d::VendorLibraries& vendors = GetVendorLibraries();
  if (isAmd_) {
    LoadAmdDisplayLibrary();
    if (!IsAmdDisplayLibraryLoaded()) return;
    const int32_t display = vendors.FindDisplayDevice(deviceName.c_str());
    std::string name;
    std::vector<uint8_t> edid;
    if (GetAmdDisplayInfo(display, &name, &edid)) {
      output->name = NumberedName(name, number, kOutputNameCharacters);
      // This call begins by zeroing the kind and size, so it has to come before the Eyefinity
      // query, which is handed the same three fields.
      GetInterleavedStereoKind(edid.data(), edid.size(), GetStereoMonitorList(), &output->interleavedStereoKind,
                               &output->nativeStereoWidth, &output->nativeStereoHeight);
    }
    // Runs even when the display info could not be had.
    QueryEyefinityModes(display, &output->modes, &output->interleavedStereoKind, &output->nativeStereoWidth,
                        &output->nativeStereoHeight);
    return;
  }
  if (!isNvidia_ || !IsNvApiLoaded()) return;
  uint32_t id = 0;
  if (vendors.NvGetPrimaryDisplayId(&id) != kVendorOk) return;
  for (DisplayModeInfo& mode : output->modes) {
    // Declared inside the loop so that each mode starts from zeroed rectangles, with none left
    // from the previous size.
    platform::d3d::VendorRect viewports[platform::d3d::kMaxSurroundViewports] = {};
    bool bezel = false;
    // The viewports depend on the resolution, so each mode is asked separately; a mode the driver
    // refuses keeps its centre as it was.
    if (vendors.NvGetDisplayViewports(id, mode.width, mode.height, viewports, &bezel) == kVendorOk) {
      SetSurroundCentre(viewports, &mode);
    }
  }
}

// Pushes the settings to the driver, the opposite direction to FollowStereoDriver. It uses
// nvStereoHandle_, so CreateNvidiaStereoHandle has to come first.
void PCDX11DeviceManager::ApplyNvidiaStereoSettings() {
  if (!nvStereoEnabled_) return;
  platform::d3d::VendorLibraries& vendors = GetVendorLibraries();
  if (settings_.stereoEnabled) {
    vendors.NvStereoActivate(nvStereoHandle_);
    vendors.NvStereoSetSeparation(nvStereoHandle_, Separation(settings_));
  } else {
    vendors.NvStereoDeactivate(nvStereoHandle_);
  }
}

// One saver serves the whole process: a later call replaces it, and null turns saving off.
void InstallStereoSettingsSaver(StereoSettingsSaver saver) { g_stereoSettingsSaver = saver; }

// The change bytes stay set until the graphics menu reads them; the settings are saved when a
// poll changes them, so an unread byte does not rewrite the same settings every frame.
void PCDX11DeviceManager::PollStereo() {
  if (!nvStereoEnabled_) return;
  if (FollowStereoDriver() && g_stereoSettingsSaver != nullptr) g_stereoSettingsSaver(settings_);
}

// Copies the driver's on/off state and then its separation into settings_, and returns true when
// either changed. The notification fields record the same changes for the menu.
bool PCDX11DeviceManager::FollowStereoDriver() {
  platform::d3d::VendorLibraries& vendors = GetVendorLibraries();
  bool changed = false;
  bool active = false;
  // A failed query counts as no change.
  if (vendors.NvStereoIsActivated(nvStereoHandle_, &active) == kVendorOk && active != settings_.stereoEnabled) {
    settings_.stereoEnabled = active;
    stereoNotification_.newState = active ? 1 : 0;
    stereoNotification_.stateChanged = 1;
    changed = true;
    // Stereo was just switched on from outside, so the stored separation is sent before the
    // driver's value is read below.
    if (active) vendors.NvStereoSetSeparation(nvStereoHandle_, Separation(settings_));
  }
  const float depth = settings_.stereoDepth;
  const float strength = settings_.stereoStrength;
  // With stereo off or a setting outside 0 to 1 the separation is not followed, but an on/off
  // change found above is still reported.
  if (!settings_.stereoEnabled || depth < 0.0f || depth > 1.0f || strength < 0.0f || strength > 1.0f) return changed;
  float percent = 0.0f;
  if (vendors.NvStereoGetSeparation(nvStereoHandle_, &percent) != kVendorOk) return changed;
  const float separation = percent * kFromPercent;
  const float larger = std::max(depth, strength);
  if (separation == larger || larger == 0.0f) return changed;  // a zero pair has no proportion to keep
  // Both settings are scaled by one ratio, which keeps their proportion and makes the larger equal
  // the driver's value. Depth 0.4 and strength 0.8 with the driver at 40 percent give a ratio of
  // 0.5, so 0.2 and 0.4.
  const float ratio = separation / larger;
  settings_.stereoDepth = depth * ratio;
  settings_.stereoStrength = strength * ratio;
  stereoNotification_.newDepth = settings_.stereoDepth;
  stereoNotification_.newStrength = settings_.stereoStrength;
  stereoNotification_.separationChanged = 1;
  return true;
}

}  // namespace zyn
