#include "engine/render/dx9/PCDeviceManager.h"

#include <algorithm>
#include <cinttypes>

#include "engine/core/log/Log.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingTexture9.h"

namespace zyn {
namespace {

constexpr uint32_t kNvidiaVendor = 0x10DE;
constexpr int kAddressDigits = static_cast<int>(sizeof(void*) * 2);

PCDeviceManager* g_manager = nullptr;  // start-up thread only

const platform::d3d::Adapter* AdapterAt(int32_t index) {
  const auto& adapters = platform::d3d::GetD3DSystem().adapters;
  return index >= 0 && static_cast<size_t>(index) < adapters.size() ? &adapters[index] : nullptr;
}

// Direct3D 9 names adapters only: an adapter's modes are its first output's.
const platform::d3d::Output* FirstOutput(int32_t adapter) {
  const platform::d3d::Adapter* found = AdapterAt(adapter);
  return found != nullptr && !found->outputs.empty() ? &found->outputs[0] : nullptr;
}

}  // namespace

bool PCDeviceManager::Init(uint32_t window, const RenderDeviceSettings& settings) {
  if (window != 0) window_ = window;
  RenderDeviceSettings checked = settings;
  if (!ValidateSettings(&checked)) {
    Log("[Render] PCDeviceManager::Init Validate Settings failed");
    return false;
  }
  settings_ = checked;
  return CreateDevice(checked);
}

bool PCDeviceManager::ValidateSettings(RenderDeviceSettings* settings) {
  if (AdapterAt(settings->d3d9AdapterId) == nullptr) {
    Log("[Render] PCDeviceManager::ValidateSettings : Adapter out of range");
    return false;
  }
  if (settings->fullscreen && settings->exclusiveFullscreen) {
    uint8_t rate = settings->fullscreenRefreshRate;
    if (!ValidateDisplayMode(*settings, &rate)) {
      Log("[Render] PCDeviceManager::ValidateSettings : ValidateDisplayMode failed");
      return false;
    }
  }
  if (settings->multisampleCount < 1) {
    Log("[Render] PCDeviceManager::ValidateSettings : Invalidate multiSampleCount");
    return false;
  }
  settings->stereoEnabled = false;  // no stereo without the vendor libraries
  return true;
}

bool PCDeviceManager::ValidateDisplayMode(const RenderDeviceSettings& settings, uint8_t* rate) {
  const platform::d3d::Output* output = FirstOutput(settings.d3d9AdapterId);
  if (output == nullptr) return false;
  for (const platform::d3d::DisplayMode& mode : output->modes) {
    if (mode.width != settings.fullscreenWidth || mode.height != settings.fullscreenHeight) continue;
    if (mode.refreshRates.empty()) return false;
    if (std::find(mode.refreshRates.begin(), mode.refreshRates.end(), *rate) != mode.refreshRates.end()) return true;
    if (*rate != 0) {
      Log("ValidateDisplayMode: invalid refresh rate (%d) encountered; falling back to %d.", *rate,
          mode.refreshRates[0]);
    }
    *rate = mode.refreshRates[0];
    return true;
  }
  return false;
}

bool PCDeviceManager::IsDebugRuntime() const { return platform::d3d::GetD3DSystem().debugRuntime; }

int32_t PCDeviceManager::GetAdapterCount() const {
  return static_cast<int32_t>(platform::d3d::GetD3DSystem().adapters.size());
}

bool PCDeviceManager::GetAdapterIds(int32_t index, uint32_t* vendor, uint32_t* device) const {
  const platform::d3d::Adapter* adapter = AdapterAt(index);
  if (adapter == nullptr) return false;
  *vendor = adapter->vendorId;
  *device = adapter->deviceId;
  return true;
}

int32_t PCDeviceManager::FitDisplayMode(uint16_t* width, uint16_t* height) const {
  const platform::d3d::Output* output = FirstOutput(0);
  if (output == nullptr) return -1;
  for (size_t i = output->modes.size(); i-- > 0;) {
    const platform::d3d::DisplayMode& mode = output->modes[i];
    if (mode.width > *width || mode.height > *height) continue;
    *width = mode.width;
    *height = mode.height;
    return static_cast<int32_t>(i);
  }
  return -1;
}

bool PCDeviceManager::IsNvidiaAdapter() const {
  const platform::d3d::Adapter* adapter = AdapterAt(settings_.d3d9AdapterId);
  return adapter != nullptr && adapter->vendorId == kNvidiaVendor;
}

bool PCDeviceManager::IsFormatUsable(uint32_t format, uint32_t resourceType, uint32_t usage) const {
  const platform::d3d::Adapter* adapter = AdapterAt(settings_.d3d9AdapterId);
  return adapter != nullptr &&
         platform::d3d::Succeeded(platform::d3d::CheckDeviceFormat9(*adapter, format, resourceType, usage));
}

PCDeviceManager::~PCDeviceManager() {
  ReportUnreleasedResources();
  // A resource that outlives the manager must not reach back into it when destroyed.
  while (head_ != nullptr) RemoveResource(head_);
}

bool PCDeviceManager::CreateDevice(const RenderDeviceSettings& settings) {
  if (status_ == kD3D9StatusCreated) WalkRelease();
  status_ = kD3D9StatusIdle;
  if (AdapterAt(settings.d3d9AdapterId) == nullptr) {
    status_ = kD3D9StatusInvalidAdapter;
    return false;
  }
  platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
  if (system.failedDeviceCreations > 0) {
    --system.failedDeviceCreations;
    Log("CreateDevice failed: Direct3D 9 adapter %d", settings.d3d9AdapterId);
    status_ = kD3D9StatusCreateFailed;
    return false;
  }
  status_ = kD3D9StatusCreated;
  WalkCreate(true);
  return true;
}

void PCDeviceManager::ReleaseDevice(int32_t status) {
  if (status_ == kD3D9StatusCreated) WalkRelease();
  status_ = status;
}

void PCDeviceManager::AddResource(PCInternalResource* resource) {
  resource->previous = tail_;
  resource->next = nullptr;
  if (tail_ != nullptr) tail_->next = resource;
  else head_ = resource;
  tail_ = resource;
}

void PCDeviceManager::RemoveResource(PCInternalResource* resource) {
  if (resource->previous != nullptr) resource->previous->next = resource->next;
  else head_ = resource->next;
  if (resource->next != nullptr) resource->next->previous = resource->previous;
  else tail_ = resource->previous;
  resource->previous = PCInternalResource::Unlinked();
  resource->next = PCInternalResource::Unlinked();
}

void PCDeviceManager::NotifyAll() {
  for (PCInternalResource* resource = head_; resource != nullptr; resource = resource->next) resource->OnDeviceChanged();
}

bool PCDeviceManager::WalkCreate(bool create) {
  walking_ = true;
  bool created = true;
  // The next link is read after the call: a resource the call made was appended and is reached.
  for (PCInternalResource* resource = head_; resource != nullptr && created; resource = resource->next) {
    created = create ? resource->OnCreateDevice() : resource->OnResetDevice();
  }
  walking_ = false;
  return created;
}

void PCDeviceManager::WalkRelease() {
  for (PCInternalResource* resource = tail_; resource != nullptr; resource = resource->previous) {
    resource->OnReleaseDevice();
  }
}

void PCDeviceManager::WalkLost() {
  for (PCInternalResource* resource = tail_; resource != nullptr; resource = resource->previous) resource->OnLostDevice();
}

void PCDeviceManager::ReportUnreleasedResources() const {
  if (head_ == nullptr) return;
  Log("PC: Unreleased Resources\n");
  Log("    ====================\n");
  for (const PCInternalResource* resource = head_; resource != nullptr; resource = resource->next) {
    Log("       - %0*" PRIxPTR "\n", kAddressDigits, reinterpret_cast<uintptr_t>(resource));
  }
}

PCDeviceManager* AcquirePCDeviceManager(const RenderDeviceSettings& settings) {
  if (g_manager == nullptr) {
    const platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
    if (!system.d3d9Available || system.adapters.empty()) return nullptr;
    g_manager = new PCDeviceManager(settings);
  }
  ++g_manager->references;
  return g_manager;
}

void ReleasePCDeviceManager() {
  if (g_manager == nullptr || --g_manager->references > 0) return;
  delete g_manager;
  g_manager = nullptr;
}

PCDeviceManager* GetPCDeviceManager() { return g_manager; }

}  // namespace zyn
