/*
 * Builds the Direct3D 9 manager and its helpers, keeps the doubly linked list of device-dependent
 * resources, and holds the single counted instance that callers share. Creating, resetting and
 * notifying walk the list from oldest to newest, while releasing and losing walk it from newest to
 * oldest, so a resource can rely on older ones in both directions. The acquire function makes the
 * state manager and then the static pool before it publishes the instance. Teardown runs in a
 * fixed order, with the Direct3D object released last.
 */
#include "engine/render/dx9/PCDeviceManager.h"

#include <cinttypes>

#include "engine/core/jobs/JobChain.h"
#include "engine/core/log/Log.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/dx9/PCShaderManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/PCStaticPool.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/States9.h"
#include "platform/d3d/D3DSystem.h"

namespace zyn {
namespace {

// Two hexadecimal digits for each byte of a pointer: 16 in a 64-bit build, 8 in a 32-bit one.
constexpr int kAddressDigits = static_cast<int>(sizeof(void*) * 2);

PCDeviceManager* g_manager = nullptr;  // start-up thread only

}  // namespace

PCDeviceManager::PCDeviceManager(platform::d3d::Direct3D9* d3d, const RenderDeviceSettings& settings)
    : d3d_(d3d), settings_(settings) {
  shaderManager_ = std::make_unique<PCShaderManager>(this);
  Log("[Render] PCDeviceManager constructor start");
  debugRuntime_ = platform::d3d::GetD3DSystem().debugRuntime;
  EnumerateAdapters();
  Log("[Render] PCDeviceManager constructor end");
}

PCDeviceManager::~PCDeviceManager() {
  // The device goes first, while the helpers and the resource list still exist for the release
  // walk.
  ReleaseDevice(kD3D9StatusIdle);
  staticPool_.reset();
  shaderManager_.reset();
  stateManager_.reset();
  // Reported only after the helpers are gone, because the state manager is itself a listed
  // resource and would otherwise show up as a leftover.
  ReportUnreleasedResources();
  presentChain_.reset();
  // A resource that outlives the manager must not reach back into it when destroyed.
  while (head_ != nullptr) RemoveResource(head_);
  platform::d3d::SafeRelease(d3d_);
}

JobChain* PCDeviceManager::GetPresentChain() {
  if (presentChain_ == nullptr) presentChain_ = std::make_unique<JobChain>(JobChainOptions{0, 0});
  return presentChain_.get();
}

void PCDeviceManager::WaitForPresentJobs() {
  if (presentChain_ != nullptr) presentChain_->WaitAll();
}

// Clears the stored context as it hands it out, so a waiting check is delivered once.
PCRenderContext* PCDeviceManager::TakeMonitorCheck() {
  PCRenderContext* context = monitorCheck_;
  monitorCheck_ = nullptr;
  return context;
}

bool PCDeviceManager::Init(uint32_t window, const RenderDeviceSettings& settings) {
  return ApplySettings(window, settings);
}

void PCDeviceManager::CreateStateManager() { stateManager_ = std::make_unique<PCStateManager>(this); }

void PCDeviceManager::CreateStaticPool() {
  staticPool_ = std::make_unique<PCStaticPool>(this, kStaticVertexBlockSize, kStaticIndexBlockSize, false, nullptr);
}

bool PCDeviceManager::HasStencil() const {
  if (stateManager_ == nullptr || stateManager_->GetDepthBuffer() == nullptr || currentAdapter_ == nullptr) return false;
  switch (currentAdapter_->depthFormat) {
    case platform::d3d::kFormat9D15S1:
    case platform::d3d::kFormat9D24S8:
    case platform::d3d::kFormat9D24X4S4:
    case platform::d3d::kFormat9D24FS8: return true;
    default: return false;
  }
}

// Direct3D 9 fails the whole call when depth or stencil is asked for without a matching buffer, so
// those bits are masked out first. With colour, depth and stencil requested and a depth format
// without stencil bits, colour and depth are still cleared.
void PCDeviceManager::Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  if (device_ == nullptr) return;
  const bool depthBound = stateManager_ != nullptr && stateManager_->GetDepthBuffer() != nullptr;
  if (!depthBound) flags &= ~(platform::d3d::kClear9ZBuffer | platform::d3d::kClear9Stencil);
  if (!HasStencil()) flags &= ~platform::d3d::kClear9Stencil;
  if (flags != 0) device_->Clear(0, nullptr, flags, colour, depth, stencil);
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
  // Null is a valid link at either end of the list, and a lone resource has two of them, so being
  // off the list needs its own marker value.
  resource->previous = PCInternalResource::Unlinked();
  resource->next = PCInternalResource::Unlinked();
}

// The next link is read after the callback, so a resource must not take itself off the list from
// inside it.
void PCDeviceManager::NotifyAll() {
  for (PCInternalResource* resource = head_; resource != nullptr; resource = resource->next) resource->OnDeviceChanged();
}

// Resources behind the first failure are not called at all, so after a false result the list can
// be partly created.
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

// The settings matter only to the call that makes the manager; later calls just add a reference.
PCDeviceManager* AcquirePCDeviceManager(const RenderDeviceSettings& settings) {
  if (g_manager != nullptr) {
    ++g_manager->references;
    return g_manager;
  }
  platform::d3d::Direct3D9* d3d = nullptr;
  if (!platform::d3d::Succeeded(platform::d3d::CreateDirect3D9(&d3d))) return nullptr;
  if (d3d->GetAdapterCount() == 0) {
    // No manager owns the object yet, so it is released here; further down, deleting the manager
    // does that.
    d3d->Release();
    return nullptr;
  }
  auto* manager = new PCDeviceManager(d3d, settings);
  if (manager->GetAdapters().empty()) {
    delete manager;
    return nullptr;
  }
  // The state manager comes first so that it heads the list: it is created before the other
  // resources and released after them.
  manager->CreateStateManager();
  manager->CreateStaticPool();
  g_manager = manager;
  ++g_manager->references;
  return g_manager;
}

void ReleasePCDeviceManager() {
  // After two acquires the first release leaves a count of 1 and returns. The pointer is cleared
  // after the delete, so GetPCDeviceManager still answers while the destructor runs.
  if (g_manager == nullptr || --g_manager->references > 0) return;
  delete g_manager;
  g_manager = nullptr;
}

PCDeviceManager* GetPCDeviceManager() { return g_manager; }

}  // namespace zyn
