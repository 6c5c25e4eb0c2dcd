/*
 * Runs the water's wave step and ripple texture fill as jobs on one chain shared by all surfaces.
 * Simulate copies the simulation into frame memory, queues the step, locks the ripple texture,
 * queues the fill and waits before unlocking. g_liveSurfaces counts constructed surfaces and
 * decides when the chain is made and deleted. The textures follow the device instead:
 * OnCreateDevice makes them and OnReleaseDevice drops them, so either can be null while the
 * surface lives.
 */
#include "engine/render/dx9/water/PCWaterSurface.h"

#include <cstring>
#include <new>

#include "engine/core/jobs/JobChain.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/textures/PCProceduralTexture.h"
#include "platform/d3d/Formats9.h"

namespace zyn {

namespace {

// Surfaces are made and destroyed on the main thread only.
uint32_t g_liveSurfaces = 0;
JobChain* g_chain = nullptr;

static_assert(PCRenderDevice::kFrameRecordBytes == kWaterJobRecordBytes);

void* TakeFrameRecord(void* device) { return static_cast<PCRenderDevice*>(device)->AllocFrameRecord36(); }

}  // namespace

PCWaterSurface::PCWaterSurface(float sizeX, float sizeY, const float values[4], PCRenderDevice* device)
    : CommonWaterSurface(kKind, kMinStep, kMaxStep, sizeX, sizeY, values, kCellsPerUnit, kMinCells, kMaxCells),
      PCInternalResource(device->GetManager()),
      device_(device) {
  CreateIfReady();
  if (g_liveSurfaces++ == 0) g_chain = new JobChain(JobChainOptions{0, 1});
}

PCWaterSurface::~PCWaterSurface() {
  // The jobs have to finish before the last surface deletes the chain they run on.
  WaitForJobs();
  if (--g_liveSurfaces == 0) {
    delete g_chain;
    g_chain = nullptr;
  }
  DropTextures();
}

uint32_t PCWaterSurface::GetLiveCount() { return g_liveSurfaces; }

JobChain* PCWaterSurface::GetSharedChain() { return g_chain; }

void PCWaterSurface::Release() {
  WaitForJobs();
  // DropTextures nulls both pointers, so the destructor's later call does not release them twice.
  DropTextures();
  QueueRelease();
}

void PCWaterSurface::WaitForJobs() {
  // The chain is shared, so this also waits for other surfaces' jobs.
  if (g_chain != nullptr) g_chain->WaitAll();
}

void PCWaterSurface::DropTextures() {
  if (ripple_ != nullptr) ripple_->Release();
  if (neutral_ != nullptr) neutral_->Release();
  ripple_ = nullptr;
  neutral_ = nullptr;
}

bool PCWaterSurface::OnCreateDevice() {
  PCDeviceManager* manager = GetManager();
  // Without G16R16 textures the water has no ripples, and that is no failure.
  if (!manager->IsFormatUsable(kRippleFormat, platform::d3d::kResourceType9Texture, 0)) return true;
  ripple_ = static_cast<PCProceduralTexture*>(device_->CreateProceduralTexture(
      static_cast<uint32_t>(GetGridWidth()), static_cast<uint32_t>(GetGridHeight()), 1, kRippleFormat, 0));
  neutral_ = static_cast<PCProceduralTexture*>(device_->CreateProceduralTexture(1, 1, 1, kRippleFormat, 0));
  if (ripple_ == nullptr || neutral_ == nullptr) {
    DropTextures();
    return false;
  }
  if (neutral_->Lock()) {
    int32_t pitch = 0;
    if (uint8_t* bits = neutral_->GetLevel(0, &pitch)) std::memcpy(bits, &kWaterFlatTexel, sizeof kWaterFlatTexel);
    neutral_->Unlock();
  }
  return true;
}

void PCWaterSurface::OnReleaseDevice() {
  WaitForJobs();
  DropTextures();
}

WaterFrame PCWaterSurface::GetCurrentFrame() const {
  return WaterFrame{device_->GetFrameIndex(), device_->GetFrameSeconds()};
}

bool PCWaterSurface::Simulate(float step, float extraDamping) {
  if (ripple_ == nullptr || g_chain == nullptr) return false;
  void* memory = device_->AllocFrame(sizeof(WaterSimulationRecord), 0);
  if (memory == nullptr) return false;
  auto* copy = new (memory) WaterSimulationRecord(GetSimulation());
  // Only the copy's damping changes, so the extra amount does not pile up from one call to the
  // next.
  copy->damping += extraDamping;
  const WaterJobRecords records{&TakeFrameRecord, device_};
  // A frame without room for the band records takes no step: the heights stay as they were.
  const bool stepped = step != 0.0f && QueueSimulationJobs(*g_chain, copy, records, step);
  // A zero step queues no simulation but still refills the texture from the present heights.
  const bool locked = ripple_->Lock();
  if (locked) {
    int32_t pitch = 0;
    copy->bits = ripple_->GetLevel(0, &pitch);
    copy->pitch = pitch;
    // The fill reads the heights the step writes.
    g_chain->Sync();
    if (copy->bits != nullptr) QueueTextureFillJobs(*g_chain, copy, records);
  }
  // The fill jobs write through copy->bits into the locked level, so they must end before Unlock
  // ends that lock; after a failed lock this still waits for the step.
  g_chain->WaitAll();
  if (locked) ripple_->Unlock();
  return stepped;
}

}  // namespace zyn
