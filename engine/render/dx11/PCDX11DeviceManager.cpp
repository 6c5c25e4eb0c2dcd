/*
 * Keeps the list of adapters, outputs and display modes, and the one Direct3D device made on a
 * chosen adapter. The constructor fills the list by making a short-lived device on each adapter;
 * Init later validates the caller's settings and either creates the lasting device or applies the
 * changes to it. Resources register in a linked list, which is walked forwards when a device is
 * made or settings change and backwards when the device goes. status_ carries the outcome between
 * these steps. One reference-counted manager is shared through the acquire and release functions
 * at the end.
 */
#include "engine/render/dx11/PCDX11DeviceManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/dx11/StereoMonitors.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/models/LevelOfDetailScales.h"
#include "engine/render/resources/TextureReload.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/threads/Thread.h"
#include "platform/window/Desktop.h"

namespace zyn {
namespace {

using namespace platform::d3d;

constexpr uint32_t kVendorNvidia = 0x10DE;
constexpr uint32_t kVendorAmd = 0x1002;
constexpr uint32_t kVendorAmdOther = 0x1022;
constexpr int32_t kRenderApiLevel10 = 10;
constexpr uint8_t kFallbackRate = 60;
constexpr uint16_t kFallbackWidth = 800;
constexpr uint16_t kFallbackHeight = 600;
constexpr uint32_t kBlendableTargetBits = kFormatSupportRenderTarget | kFormatSupportBlendable;
constexpr int32_t kLodSteps = 4;

PCDX11DeviceManager* g_manager = nullptr;  // creator thread only

/// The levels a device is asked for: {11.0, 10.0}, or {10.0, 10.0} when "RenderAPI" is 10.
void RequestedLevels(const RenderDeviceSettings& settings, uint32_t (&levels)[2]) {
  // Direct3D tries the levels in array order and takes the first it can make, so 10.0 serves as
  // the fallback on lesser hardware.
  levels[0] = settings.renderApi == kRenderApiLevel10 ? kFeatureLevel10_0 : kFeatureLevel11_0;
  levels[1] = kFeatureLevel10_0;
}

}  // namespace

// The calling thread is recorded as the creator, the only one WaitIfCreatorThread can block.
// Enumerating the adapters creates and releases devices, so resources linked by then already
// receive callbacks here.
PCDX11DeviceManager::PCDX11DeviceManager(const RenderDeviceSettings& settings)
    : settings_(settings), creatorThread_(platform::GetCurrentThreadId()) {
  shaderManager_ = std::make_unique<PCDX11ShaderManager>(this);
  stateManager_ = std::make_unique<PCDX11StateManager>(this);
  Log("[Render] PCDX11DeviceManager constructor start");
  CreateFactory(&factory_);
  EnumerateAdapters();
  if (adapters_.empty()) Log("[Render] PCDX11DeviceManager has no adapters!");
  queues_.Start();
  Log("[Render] PCDX11DeviceManager constructor end");
}

// The shader and state managers are destroyed while a remaining device still exists. Outputs are
// released before their adapter, and the factory that handed out the adapters goes last.
PCDX11DeviceManager::~PCDX11DeviceManager() {
  stateManager_.reset();
  shaderManager_.reset();
  queues_.Stop();
  ReleaseDevice(kDeviceStatusIdle);
  for (AdapterInfo& adapter : adapters_) {
    for (OutputInfo& output : adapter.outputs) SafeRelease(output.output);
    SafeRelease(adapter.adapter);
  }
  SafeRelease(factory_);
}

// Runs once; a list that already has entries is kept. Adapters without an output are taken out
// again, so the indices stay dense.
void PCDX11DeviceManager::EnumerateAdapters() {
  if (!adapters_.empty()) return;
  AdapterObject* adapter = nullptr;
  for (uint32_t i = 0; factory_->EnumAdapters(i, &adapter) != kErrorNotFound; ++i) {
    AdapterDescription description;
    if (!Succeeded(adapter->GetDescription(&description))) {
      // An adapter that cannot describe itself is skipped; the next index is asked for all the same.
      SafeRelease(adapter);
      continue;
    }
    AdapterInfo info;
    // The index counts kept adapters while the name uses the system's number: if the first adapter
    // is skipped, the second gets index 0 and a name numbered 2.
    info.index = static_cast<int32_t>(adapters_.size());
    info.name = NumberedName(description.description, i + 1, kAdapterNameCharacters);
    info.adapter = adapter;
    // CreateDevice finds its adapter by this id in adapters_, so the id must be set and the entry
    // added before the probe.
    settings_.dx11AdapterId = info.index;
    adapters_.push_back(std::move(info));
    CreateDevice(settings_);  // the probe: the level reached and the vendor state
    EnumerateOutputs(&adapters_.back());
    ReleaseDevice(kDeviceStatusIdle);
    if (adapters_.back().outputs.empty()) {
      LogWide(u"[Render] Adapter %s has no outputs!", adapters_.back().name.c_str());
      SafeRelease(adapters_.back().adapter);
      adapters_.pop_back();
    }
  }
  // The probes overwrote the id, so it is put back to the first adapter; Init brings in the
  // caller's choice.
  settings_.dx11AdapterId = 0;
}

void PCDX11DeviceManager::EnumerateOutputs(AdapterInfo* adapter) {
  adapter->outputs.clear();
  OutputObject* output = nullptr;
  for (uint32_t j = 0; adapter->adapter->EnumOutputs(j, &output) != kErrorNotFound; ++j) {
    OutputDescription description;
    if (!Succeeded(output->GetDescription(&description))) {
      SafeRelease(output);  // skipped, as an unreadable adapter is
      continue;
    }
    OutputInfo info{};
    info.index = static_cast<int32_t>(adapter->outputs.size());
    info.name = NumberedName(description.deviceName, j + 1, kOutputNameCharacters);
    info.monitor = description.monitor;
    info.left = description.desktop.left;
    info.top = description.desktop.top;
    info.right = description.desktop.right;
    info.bottom = description.desktop.bottom;
    info.output = output;
    info.modes = BuildModeList(*output, adapter->modeListFormat);
    // An output without modes still gets one entry, so that there is a mode to select: the
    // desktop's size at 60, or 800x600 when the desktop is unknown or either of its sides is 0.
    if (info.modes.empty()) {
      platform::DesktopMode desktop{};
      const bool known = platform::GetDesktopMode(&desktop) && desktop.width != 0 && desktop.height != 0;
      info.modes.push_back(DisplayModeInfo{known ? desktop.width : kFallbackWidth,
                                           known ? desktop.height : kFallbackHeight, {kFallbackRate}, {}});
    }
    AddVendorOutputInfo(description.deviceName, j + 1, &info);
    adapter->outputs.push_back(std::move(info));
  }
  // Comes after the loop because it works on the adapter as a whole, with its outputs already in
  // the list.
  BuildAmdStereoModeList(adapter);
}

// Writes the two ids only on success; on a false return the caller's variables are untouched.
bool PCDX11DeviceManager::GetAdapterIds(int32_t index, uint32_t* vendor, uint32_t* device) const {
  if (index < 0 || index >= GetAdapterCount()) return false;
  AdapterDescription description;
  if (!Succeeded(adapters_[index].adapter->GetDescription(&description))) return false;
  *vendor = description.vendorId;
  *device = description.deviceId;
  return true;
}

// Both ids are range-checked here, and null means that one of them is out of range. The pointer
// leads into the adapter list, so it lasts only as long as that list is unchanged.
const OutputInfo* PCDX11DeviceManager::FindOutput(const RenderDeviceSettings& settings) const {
  if (settings.dx11AdapterId < 0 || settings.dx11AdapterId >= GetAdapterCount()) return nullptr;
  const AdapterInfo& adapter = adapters_[settings.dx11AdapterId];
  if (settings.dx11OutputId < 0 || static_cast<size_t>(settings.dx11OutputId) >= adapter.outputs.size()) {
    return nullptr;
  }
  return &adapter.outputs[settings.dx11OutputId];
}

// Looks for the exact fullscreen size and settles the rate, which is both input and output. If the
// mode offers 60 and 75, a rate of 75 stays, 50 is logged and becomes 60, and 0 becomes 60 without
// a log line. Only an unknown size or a bad id fails.
bool PCDX11DeviceManager::ValidateDisplayMode(const RenderDeviceSettings& settings, uint8_t* rate) {
  if (settings.dx11AdapterId < 0 || settings.dx11AdapterId >= GetAdapterCount()) {
    Log("ValidateDisplayMode invalid adapter id : (%d, %d)\n", settings.dx11AdapterId, GetAdapterCount());
    return false;
  }
  const AdapterInfo& adapter = adapters_[settings.dx11AdapterId];
  const int32_t outputs = static_cast<int32_t>(adapter.outputs.size());
  if (settings.dx11OutputId < 0 || settings.dx11OutputId >= outputs) {
    Log("ValidateDisplayMode invalid outputId id : (%d, %d)\n", settings.dx11OutputId, outputs);
    return false;
  }
  for (const DisplayModeInfo& mode : adapter.outputs[settings.dx11OutputId].modes) {
    if (mode.width != settings.fullscreenWidth || mode.height != settings.fullscreenHeight) continue;
    for (uint8_t offered : mode.refreshRates) {
      if (offered == *rate) return true;
    }
    if (*rate != 0) {
      Log("ValidateDisplayMode: invalid refresh rate (%d) encountered; falling back to %d.", *rate,
          mode.refreshRates.front());
    }
    *rate = mode.refreshRates.front();
    return true;
  }
  Log("ValidateDisplayMode failed : mode not found!\n");
  return false;
}

bool PCDX11DeviceManager::ValidateSettings(RenderDeviceSettings* settings) {
  if (settings->dx11AdapterId < 0 || settings->dx11AdapterId >= GetAdapterCount()) {
    Log("[Render] PCDX11DeviceManager::ValidateSettings : Adapter out of range");
    return false;
  }
  if (FindOutput(*settings) == nullptr) {
    Log("[Render] PCDX11DeviceManager::ValidateSettings : Output out of range");
    return false;
  }
  // Only exclusive fullscreen switches the display mode, so a window or borderless fullscreen may
  // have a size that is not in the list.
  if (settings->fullscreen && settings->exclusiveFullscreen) {
    uint8_t rate = settings->fullscreenRefreshRate;
    if (!ValidateDisplayMode(*settings, &rate)) {
      Log("[Render] PCDX11DeviceManager::ValidateSettings : ValidateDisplayMode failed");
      return false;
    }
  }
  if (settings->multisampleCount < 1) {
    Log("[Render] PCDX11DeviceManager::ValidateSettings : Invalidate multiSampleCount");
    return false;
  }
  // Missing stereo support is no error: the wish is switched off in the caller's settings and
  // validation still succeeds.
  if (settings->stereoEnabled && !SupportsStereo(*settings)) settings->stereoEnabled = false;
  return true;
}

bool PCDX11DeviceManager::SupportsStereo(const RenderDeviceSettings& settings) const {
  // GetStereoMode answers none while stereo is off, so the question is put with a copy that has it
  // on.
  RenderDeviceSettings stereoOn = settings;
  stereoOn.stereoEnabled = true;
  const int32_t mode = GetStereoMode(&stereoOn);
  if (mode == kStereoNone) return false;  // also: the adapter or output is out of range
  AdapterDescription description{};
  adapters_[settings.dx11AdapterId].adapter->GetDescription(&description);
  const bool amd = description.vendorId == kVendorAmd || description.vendorId == kVendorAmdOther;
  const bool nvidia = description.vendorId == kVendorNvidia;
  // The mode must also fit the adapter's vendor: interleaved output counts as supported on AMD
  // only, and the NVIDIA mode needs the driver's stereo enabled too.
  return (amd && (mode == kStereoAmdQuadBuffer || mode == kInterleavedOdd || mode == kInterleavedEven)) ||
         (nvidia && mode == kStereoNvidia && nvStereoEnabled_);
}

// Null asks about the settings in force. The order of the tests is the priority: AMD quad buffer
// in exclusive fullscreen, then NVIDIA, then an interleaved monitor. The same AMD setup in a
// window can therefore report the interleaved kind.
int32_t PCDX11DeviceManager::GetStereoMode(const RenderDeviceSettings* settings) const {
  const RenderDeviceSettings& used = settings != nullptr ? *settings : settings_;
  if (!used.stereoEnabled) return kStereoNone;
  const OutputInfo* output = FindOutput(used);
  if (output == nullptr) return kStereoNone;
  if (used.fullscreen && used.exclusiveFullscreen && !adapters_[used.dx11AdapterId].amdStereoModes.empty()) {
    return kStereoAmdQuadBuffer;
  }
  if (nvStereoLoaded_ && nvStereoEnabled_) return kStereoNvidia;
  if (output->interleavedStereoKind == kInterleavedOdd || output->interleavedStereoKind == kInterleavedEven) {
    return output->interleavedStereoKind;
  }
  return kStereoNone;
}

// Looks only at the first output of the first adapter, whatever the settings say. The search runs
// from the end of the list and takes the first mode that fits in both directions: with 800x600,
// 1280x720 and 1920x1080 listed, 1600x900 becomes 1280x720 and returns 1. On -1 the size is left
// as it was.
int32_t PCDX11DeviceManager::FitDisplayMode(uint16_t* width, uint16_t* height) const {
  if (adapters_.empty() || adapters_[0].outputs.empty()) return -1;
  const std::vector<DisplayModeInfo>& modes = adapters_[0].outputs[0].modes;
  for (int32_t i = static_cast<int32_t>(modes.size()) - 1; i >= 0; --i) {
    if (modes[i].width <= *width && modes[i].height <= *height) {
      *width = modes[i].width;
      *height = modes[i].height;
      return i;
    }
  }
  return -1;
}

// Does not return null: a window gets emptyViewport_, and a missing adapter, output or mode gets
// the zero viewport, which is static so that its address stays valid after the call.
const SurroundViewport* PCDX11DeviceManager::GetSurroundViewport() const {
  static constexpr SurroundViewport kZero{};
  if (!settings_.fullscreen) return &emptyViewport_;
  const AdapterInfo* adapter = GetCurrentAdapter();
  if (adapter == nullptr || settings_.dx11OutputId < 0 ||
      static_cast<size_t>(settings_.dx11OutputId) >= adapter->outputs.size()) {
    return &kZero;
  }
  for (const DisplayModeInfo& mode : adapter->outputs[settings_.dx11OutputId].modes) {
    if (mode.width == settings_.fullscreenWidth && mode.height == settings_.fullscreenHeight) return &mode.viewport;
  }
  return &kZero;
}

// Asks about the whole mode list of the current output, not just the mode in use.
bool PCDX11DeviceManager::HasSurroundModes() const {
  const AdapterInfo* adapter = GetCurrentAdapter();
  if (adapter == nullptr || settings_.dx11OutputId < 0 ||
      static_cast<size_t>(settings_.dx11OutputId) >= adapter->outputs.size()) {
    return false;
  }
  for (const DisplayModeInfo& mode : adapter->outputs[settings_.dx11OutputId].modes) {
    if (mode.viewport.centreDisplay != 0) return true;
  }
  return false;
}

// currentAdapter_ is set by CreateDevice, so this follows the adapter of the last device made, not
// the id in the settings.
const AdapterInfo* PCDX11DeviceManager::GetCurrentAdapter() const {
  return currentAdapter_ >= 0 && currentAdapter_ < GetAdapterCount() ? &adapters_[currentAdapter_] : nullptr;
}

bool PCDX11DeviceManager::CheckFormatSupport(uint32_t format, uint32_t requiredBits) const {
  uint32_t bits = 0;
  // All of the required bits must be present, not just one of them. Without a device the answer is
  // false, and the query is not made.
  return device_ != nullptr && Succeeded(device_->CheckFormatSupport(format, &bits)) &&
         (bits & requiredBits) == requiredBits;
}

void PCDX11DeviceManager::WaitIfCreatorThread() {
  // Other threads pass straight through, as does the creator while no render device is present;
  // otherwise this blocks until idleEvent_ is signalled.
  if (platform::GetCurrentThreadId() == creatorThread_ && renderDevicePresent_) idleEvent_.Wait();
}

bool PCDX11DeviceManager::Init(uint32_t window, const RenderDeviceSettings& settings) {
  WaitIfCreatorThread();
  // A window of 0 keeps the one from an earlier call.
  if (window != 0) window_ = window;
  if (adapters_.empty()) {
    Log("[Render] PCDX11DeviceManager has no adapters! Init failed!");
    return false;
  }
  // Validation works on a copy because it may switch stereo off; the checked copy, not the
  // caller's request, is then compared and stored.
  RenderDeviceSettings checked = settings;
  if (!ValidateSettings(&checked)) {
    Log("[Render] PCDX11DeviceManager::Init Validate Settings failed");
    return false;
  }
  // Both comparisons need the old settings and so must come before the assignment below.
  const bool changed = !(checked == settings_);
  const bool texturesChanged = checked.textureQuality != settings_.textureQuality;
  settings_ = checked;
  // Each step of lodScale halves the factor: 0 gives 2^4 * 0.25 = 4, 2 gives 1 and 4 gives 0.25.
  const int32_t steps = kLodSteps - settings_.lodScale;
  const float factor = std::ldexp(1.0f, steps) * 0.25f;
  GetLevelOfDetailScales() = LevelOfDetailScales{factor, factor};
  // CreateDevice applies the settings itself, so a first Init has nothing left to do afterwards.
  if (device_ == nullptr) return CreateDevice(settings_);
  if (changed) ApplySettings();
  if (texturesChanged) {
    WaitIfCreatorThread();  // the textures' device objects must not be in use while they go
    ReloadTextures();
  }
  return true;
}

// Serves both the probes of the enumeration and the lasting device. creating_ is set for the whole
// call and cleared on each way out, while status_ tells the reason for a failure.
bool PCDX11DeviceManager::CreateDevice(const RenderDeviceSettings& settings) {
  creating_ = true;
  status_ = kDeviceStatusIdle;
  if (settings.dx11AdapterId < 0 || settings.dx11AdapterId >= GetAdapterCount()) {
    Log("PCDX11DeviceManager: CreateDevice() failed. Invalid adapter id.");
    status_ = kDeviceStatusInvalidAdapter;
    creating_ = false;
    return false;
  }
  AdapterInfo& adapter = adapters_[settings.dx11AdapterId];
  AdapterDescription description{};
  adapter.adapter->GetDescription(&description);
  isNvidia_ = description.vendorId == kVendorNvidia;
  isAmd_ = description.vendorId == kVendorAmd || description.vendorId == kVendorAmdOther;
  Log("D3D Adapter Information:");
  Log("Adapter Description: %s", description.description.c_str());
  Log("VendorID: %x", description.vendorId);
  Log("DeviceID: %x", description.deviceId);
  Log("Revision: %x", description.revision);
  // Cleared before the vendor probes, so that nothing found on a previously used adapter carries
  // over to this one.
  depthBoundsSupported_ = false;
  blending16_ = false;
  nvStereoEnabled_ = false;
  nvStereoLoaded_ = false;
  nvStereoHandle_ = 0;
  if (isNvidia_) ProbeNvidiaStereo();
  if (isAmd_) CountLinkedGpus();

  uint32_t levels[2];
  RequestedLevels(settings, levels);
  if (settings.renderApi == kRenderApiLevel10) Log("DirectX 11 features disabled. Only using feature level 10.");
  uint32_t level = 0;
  if (!Succeeded(platform::d3d::CreateDevice(adapter.adapter, levels, 2, &device_, &level, &context_))) {
    LogWide(u"CreateDevice failed: Adapter = %s, flags = %x\n", adapter.name.c_str(), 0u);
    device_ = nullptr;
    context_ = nullptr;
    status_ = kDeviceStatusCreateFailed;
    creating_ = false;
    return false;
  }
  Log("Reducing mouse lag by setting frame latency to 1...");
  // One queued frame per linked GPU and never less than one: a count of 0 gives 1, two linked GPUs
  // give 2.
  device_->SetMaximumFrameLatency(static_cast<uint32_t>(std::max(linkedGpuCount_, 1)));

  adapter.featureLevel = level;
  if (level == kFeatureLevel11_0) {
    Log("D3D reports feature level 11 is supported.");
    const ThreadingSupport threading = device_->GetThreadingSupport();
    if (!threading.commandLists) Log("D3D reports no hardware multiple command list support.");
    // Resources must be creatable from several threads at once, so a level 11 driver without this
    // is turned down. Missing command lists are only logged.
    if (!threading.concurrentCreates) {
      Log("D3D reports no hardware concurrent creates.");
      status_ = kDeviceStatusInvalidAdapter;
      SafeRelease(context_);
      SafeRelease(device_);
      creating_ = false;
      return false;
    }
    // Level 11_0 is taken to blend 16-bit targets without asking; on the lower level the format is
    // queried for both render target and blending support.
    blending16_ = true;
  } else {
    Log("D3D reports feature level 11 is _not_ supported. Feature level: %x", level);
    blending16_ = CheckFormatSupport(kFormatR16G16B16A16Unorm, kBlendableTargetBits);
    if (blending16_) Log("D3D reports hardware supports RGBA16UNORM blending.");
  }
  ProbeDepthBounds();
  currentAdapter_ = settings.dx11AdapterId;
  // Earlier failures have already returned, so a status other than idle was set by one of the
  // steps in between.
  if (status_ != kDeviceStatusIdle) {
    Log("CreateDevice Failed : invalid status = %d\n", status_);
    creating_ = false;
    return false;
  }
  if (isAmd_) {
    Log("Loading AMD HD3D driver.");
    LoadAmdExtension();
  }
  if (nvStereoEnabled_) CreateNvidiaStereoHandle();
  // Resources hear of the settings before they hear of the new device, so OnSettingsChanged runs
  // ahead of OnCreateDevice.
  ApplySettings();
  // Set before the walk so that a resource can still replace it. The status read after the walk
  // decides the result; a false from a callback only stops the resources behind it from being
  // notified.
  status_ = kDeviceStatusCreated;
  notifying_ = true;
  for (PCDX11InternalResource* resource = head_; resource != nullptr; resource = resource->next) {
    if (!resource->OnCreateDevice()) break;
  }
  notifying_ = false;
  creating_ = false;
  if (status_ == kDeviceStatusCreated) return true;
  Log("CreateDevice Failed : invalid status(2) = %d\n", status_);
  return false;
}

// The status is stored even when there is no device to release.
void PCDX11DeviceManager::ReleaseDevice(int32_t status) {
  status_ = status;
  if (device_ == nullptr) return;
  // The reverse of the creation order, so a resource that builds on one linked earlier lets go
  // first.
  for (PCDX11InternalResource* resource = tail_; resource != nullptr; resource = resource->previous) {
    resource->OnDestroyDevice();
  }
  ReleaseAmdExtension();
  // Clearing the state unbinds what the context still holds, and the flush lets Direct3D carry out
  // destructions it has put off, before the last references go.
  context_->ClearState();
  context_->Flush();
  SafeRelease(context_);
  SafeRelease(device_);
  DestroyNvidiaStereoHandle();
}

void PCDX11DeviceManager::ApplySettings() {
  ApplyNvidiaStereoSettings();
  for (PCDX11InternalResource* resource = head_; resource != nullptr; resource = resource->next) {
    resource->OnSettingsChanged();
  }
}

// Appends at the tail, which makes link order the creation order. Linking makes no callback, even
// if a device already exists.
void PCDX11DeviceManager::LinkResource(PCDX11InternalResource* resource) {
  resource->previous = tail_;
  resource->next = nullptr;
  if (tail_ != nullptr) {
    tail_->next = resource;
  } else {
    head_ = resource;
  }
  tail_ = resource;
}

// The resource must be in the list: one with both links null is taken for the sole entry, and
// head_ and tail_ would both become null.
void PCDX11DeviceManager::UnlinkResource(PCDX11InternalResource* resource) {
  if (resource->previous != nullptr) {
    resource->previous->next = resource->next;
  } else {
    head_ = resource->next;
  }
  if (resource->next != nullptr) {
    resource->next->previous = resource->previous;
  } else {
    tail_ = resource->previous;
  }
  resource->previous = nullptr;
  // The walks read next after the callback, so a resource that unlinks itself inside its own
  // callback ends the walk there.
  resource->next = nullptr;
}

// The settings count only for the call that creates the manager; later calls just add a reference.
// Each non-null result needs one matching release.
PCDX11DeviceManager* AcquirePCDX11DeviceManager(const RenderDeviceSettings& settings) {
  if (g_manager == nullptr) {
    uint32_t levels[2];
    RequestedLevels(settings, levels);
    Device* probe = nullptr;
    DeviceContext* context = nullptr;
    // A trial device on the default adapter shows whether Direct3D works at all before the
    // costlier enumeration. It is dropped at once, and a failure returns null with no reference
    // taken.
    if (!Succeeded(platform::d3d::CreateDevice(nullptr, levels, 2, &probe, nullptr, &context))) return nullptr;
    context->Release();
    probe->Release();
    auto* manager = new PCDX11DeviceManager(settings);
    if (manager->GetAdapterCount() == 0) {
      delete manager;
      return nullptr;
    }
    // Published only after construction and the adapter check, so GetPCDX11DeviceManager gives
    // null while the constructor runs.
    g_manager = manager;
  }
  ++g_manager->references;
  return g_manager;
}

void ReleasePCDX11DeviceManager() {
  // The count is lowered only when a manager exists, so a surplus call after the last release does
  // nothing.
  if (g_manager == nullptr || --g_manager->references > 0) return;
  // The pointer is cleared after the delete, so code run by the destructor can still reach the
  // manager through GetPCDX11DeviceManager.
  delete g_manager;
  g_manager = nullptr;
}

PCDX11DeviceManager* GetPCDX11DeviceManager() { return g_manager; }

}  // namespace zyn
