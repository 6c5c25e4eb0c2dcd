/*
 * Runs the height-field simulation of a water surface on a job chain and turns the result into a
 * slope texture on the CPU. Simulate copies the simulation state into frame memory, queues the
 * wave bands, then the slope bands, and waits before it marks the texture changed. The jobs write
 * straight into the texture's memory, so the destructor, Release and OnDestroyDevice each drain
 * the chain before they let the textures go.
 */
#include "engine/render/dx11/water/PCDX11WaterSurface.h"

#include <cstring>
#include <new>

#include "engine/core/jobs/JobChain.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/materials/PCDX11MaterialData.h"
#include "engine/render/dx11/textures/PCDX11ProceduralTexture.h"

namespace zyn {

namespace {

// Surfaces are made and destroyed on the main thread only.
uint32_t g_liveSurfaces = 0;
// Exists exactly while g_liveSurfaces is above zero. Waiting on it waits for the jobs of every
// surface, not just the caller's.
JobChain* g_chain = nullptr;

/// A band job's parameter record from the device's frame memory.
void* TakeFrameRecord(void* device) {
  return static_cast<PCDX11RenderDevice*>(device)->AllocFrame(kWaterJobRecordBytes, 0);
}

PCDX11ProceduralTexture* MakeTexture(uint32_t width, uint32_t height, PCDX11RenderDevice* device) {
  return new (std::nothrow) PCDX11ProceduralTexture(width, height, 1, PCDX11WaterSurface::kSlopeDeviceFormat, 0,
                                                    nullptr, device);
}

}  // namespace

PCDX11WaterSurface::PCDX11WaterSurface(float sizeX, float sizeY, const float values[4], PCDX11RenderDevice* device)
    : CommonWaterSurface(kKind, kMinStep, kMaxStep, sizeX, sizeY, values, kCellsPerUnit, kMinCells, kMaxCells),
      PCDX11InternalResource(device->GetManager()),
      device_(device) {
  // The base's own creation call cannot reach this class yet.
  if (GetManager()->GetDevice() != nullptr) CreateTextures();
  // The test sees the count before the increment, so only the step from 0 to 1 makes a chain.
  if (g_liveSurfaces++ == 0) g_chain = new JobChain(JobChainOptions{0, 1});
}

PCDX11WaterSurface::~PCDX11WaterSurface() {
  WaitForJobs();
  ReleaseTextures();
  if (--g_liveSurfaces == 0) {
    delete g_chain;
    g_chain = nullptr;
  }
}

uint32_t PCDX11WaterSurface::GetLiveCount() { return g_liveSurfaces; }

JobChain* PCDX11WaterSurface::GetSharedChain() { return g_chain; }

void PCDX11WaterSurface::Release() {
  WaitForJobs();
  ReleaseTextures();
  waveParticles_.Release();
  QueueRelease();
}

void PCDX11WaterSurface::WaitForJobs() {
  if (g_chain != nullptr) g_chain->WaitAll();
}

WaterFrame PCDX11WaterSurface::GetCurrentFrame() const {
  return WaterFrame{device_->GetFrameIndex(), device_->GetFrameSeconds()};
}

bool PCDX11WaterSurface::CreateTextures() {
  // slope_ alone stands for the pair, because a failed creation drops both textures.
  if (slope_ != nullptr) return true;
  if (!GetManager()->CheckFormatSupport(kSlopeDeviceFormat, kSlopeSupportBits)) return true;
  slope_ = MakeTexture(static_cast<uint32_t>(GetGridWidth()), static_cast<uint32_t>(GetGridHeight()), device_);
  flat_ = MakeTexture(1, 1, device_);
  if (slope_ == nullptr || flat_ == nullptr || slope_->GetResource() == nullptr || flat_->GetResource() == nullptr ||
      slope_->GetLevel(0) == nullptr || flat_->GetLevel(0) == nullptr) {
    // One texture may have been made while the other failed; dropping both keeps the pair rule,
    // and a later call can try again.
    ReleaseTextures();
    return false;
  }
  std::memcpy(flat_->GetLevel(0), &kWaterFlatTexel, sizeof kWaterFlatTexel);
  flat_->MarkDirty();
  return true;
}

void PCDX11WaterSurface::ReleaseTextures() {
  if (slope_ != nullptr) slope_->Release();
  if (flat_ != nullptr) flat_->Release();
  // The null pointers let this run twice, as it does when Release is followed by the destructor,
  // and make Simulate return early.
  slope_ = nullptr;
  flat_ = nullptr;
}

void PCDX11WaterSurface::OnDestroyDevice() {
  WaitForJobs();
  ReleaseTextures();
  waveParticles_.Release();
}

void PCDX11WaterSurface::UpdateWaveParticles(uint32_t materialMode, const WaveParticleSettings& settings) {
  if (!GetManager()->GetSettings()->tessellation) return;
  if ((materialMode & kTessellationModeMask) != kTessellationModeSize) return;
  waveParticles_.Update(device_, settings);
}

bool PCDX11WaterSurface::Simulate(float step, float extraDamping) {
  if (slope_ == nullptr || g_chain == nullptr) return false;
  void* memory = device_->AllocFrame(sizeof(WaterSimulationRecord), 0);
  if (memory == nullptr) return false;
  // The extra damping goes into the copy alone, so it lasts for this call and does not build up in
  // the surface's own state.
  auto* copy = new (memory) WaterSimulationRecord(GetSimulation());
  copy->damping += extraDamping;
  const WaterJobRecords records{&TakeFrameRecord, device_};
  // A frame without room for the band records takes no step: the heights stay as they were.
  const bool stepped = step != 0.0f && QueueSimulationJobs(*g_chain, copy, records, step);
  // The slope bands write here with tightly packed rows: a grid 128 cells wide has a pitch of 512
  // bytes.
  copy->bits = slope_->GetLevel(0);
  copy->pitch = GetGridWidth() * static_cast<int32_t>(sizeof(uint32_t));
  // The slope bands read the heights the wave bands write.
  g_chain->Sync();
  // Queued even when no step was taken, so the texture is rewritten from the current heights.
  QueueTextureFillJobs(*g_chain, copy, records);
  g_chain->WaitAll();
  slope_->MarkDirty();
  return stepped;
}

}  // namespace zyn
