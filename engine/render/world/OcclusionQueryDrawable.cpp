/*
 * Wraps a small model's draw in a hardware occlusion query and reads the pixel count back without
 * waiting. The main-thread Draw decides whether this frame issues a query and queues start, model
 * and end in that order; the two queued drawables later work on the same pool record. The start
 * one collects finished results and begins a query, the end one closes it and advances the ring.
 * Draw then copies whatever the record holds at that moment, which is the answer to an earlier
 * query.
 */
#include "engine/render/world/OcclusionQueryDrawable.h"

#include <new>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/world/OcclusionQueryPool.h"

namespace zyn {
namespace {

constexpr int32_t kMaterialKeyAllGroups = 0;
constexpr float kFullWeight = 1.0f;

// Steps round the ring of five: 3 gives 4, and 4 gives 0.
uint32_t Advance(uint32_t index) { return (index + 1) % OcclusionQueryRecord::kRingSize; }

}  // namespace

OcclusionQueryDrawable::OcclusionQueryDrawable(RenderResource* model, CommonMaterial* material)
    : instance_(nullptr),
      targetWidth_(OcclusionQueryRecord::kNoTargetSize),
      targetHeight_(OcclusionQueryRecord::kNoTargetSize),
      record_(OcclusionQueryPool::Alloc()) {
  // The common device's back ends make only common instances.
  if (g_renderDevice != nullptr && model != nullptr) {
    instance_ = static_cast<CommonRenderModelInstance*>(g_renderDevice->CreateRenderModelInstance(model));
  }
  if (instance_ != nullptr) {
    instance_->SetGroupMaterial(kMaterialKeyAllGroups, material);
    instance_->SetPassMask(kQueryPassMask);
  }
}

// Either member can be null here: the instance is tested, and Free ignores a pointer that is not
// one of the pool's records.
OcclusionQueryDrawable::~OcclusionQueryDrawable() {
  if (instance_ != nullptr) instance_->Release();
  OcclusionQueryPool::Free(record_);
}

void OcclusionQueryDrawable::GetBoundingVolume(BoundingVolume& out) {
  out = BoundingVolume{};
  out.kind = BoundingVolume::kUnbounded;
}

void OcclusionQueryDrawable::Draw(const Matrix& world, const DrawFrame& /*frame*/) {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr || record_ == nullptr || instance_ == nullptr) return;
  auto* scene = static_cast<CommonScene*>(device->GetCurrentScene());
  if (scene == nullptr || (scene->GetFlags() & kSceneQueriesFlag) == 0) return;

  // Both ends are placed before anything is queued: a begun query must always be ended.
  void* startMemory = device->AllocFrame(sizeof(StartOcclusionQueryDrawable), 0);
  void* endMemory = device->AllocFrame(sizeof(EndOcclusionQueryDrawable), 0);
  if (startMemory == nullptr || endMemory == nullptr) return;

  // With period 1 the counter stays 0 and each draw issues; with period 3 it runs 1, 2, 0, so
  // every third draw does. The period must not be 0, which Alloc ensures by setting it to 1.
  record_->frameCounter = static_cast<uint8_t>((record_->frameCounter + 1) % record_->issuePeriod);
  const bool issue = record_->frameCounter == 0;
  // Queued even when no query is issued, because the start drawable also collects older results.
  // Both ends get the same flag, so they agree on whether there is a query to begin and end.
  device->AddDrawable(new (startMemory) StartOcclusionQueryDrawable(record_, issue), kQueryPassMask);
  instance_->SetPassMask(kQueryPassMask);
  instance_->DrawWithMatrices(world, kFullWeight);
  device->AddDrawable(new (endMemory) EndOcclusionQueryDrawable(record_, issue), kQueryPassMask);

  visiblePixels_ = record_->visiblePixels;
  targetWidth_ = record_->targetWidth;
  targetHeight_ = record_->targetHeight;
}

void StartOcclusionQueryDrawable::Draw(uint32_t /*functionSet*/, IRenderDrawable* /*previous*/) {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return;
  // Reads from the oldest query towards the write position and stops at the first that is not
  // ready, so results are taken in issue order. With read 3 and write 1 it tries slots 3, 4 and 0.
  while (record->readIndex != record->writeIndex) {
    RenderQuery* query = record->queries[record->readIndex];
    if (query == nullptr) break;
    uint64_t samples = 0;
    uint32_t low = 0;
    // Direct3D 9 returns the count as 32 bits and Direct3D 11 as 64, so the buffer and its size
    // follow the render mode.
    const bool ready = RenderMode == kRenderModeD3D9 ? device->GetQueryData(query, &low, sizeof(low), 0)
                                                     : device->GetQueryData(query, &samples, sizeof(samples), 0);
    if (!ready) break;
    record->visiblePixels = RenderMode == kRenderModeD3D9 ? low : static_cast<uint32_t>(samples);
    record->readIndex = Advance(record->readIndex);
    OcclusionQueryPool::CountAnswered();
  }
  RenderQuery* next = record->queries[record->writeIndex];
  if (!issue || next == nullptr) return;
  device->BeginQuery(next);
  const IRenderSurface* target = device->GetDrawingColorTarget();
  record->targetWidth = target != nullptr ? static_cast<uint32_t>(target->GetWidth()) : OcclusionQueryRecord::kNoTargetSize;
  record->targetHeight =
      target != nullptr ? static_cast<uint32_t>(target->GetHeight()) : OcclusionQueryRecord::kNoTargetSize;
}

void EndOcclusionQueryDrawable::Draw(uint32_t /*functionSet*/, IRenderDrawable* /*previous*/) {
  CommonRenderDevice* device = g_renderDevice;
  RenderQuery* query = record->queries[record->writeIndex];
  if (device == nullptr || !issue || query == nullptr) return;
  device->EndQuery(query);
  OcclusionQueryPool::CountIssued();
  // Moved only after the query has ended, since the start drawable and this one both find the
  // query through writeIndex.
  record->writeIndex = Advance(record->writeIndex);
  // Equal indices just after an advance mean that the ring has come round to the oldest
  // uncollected query. The period then grows from 1 to 2 to 3 and stays there until the record is
  // allocated again.
  if (record->writeIndex == record->readIndex && record->issuePeriod < OcclusionQueryRecord::kMaxIssuePeriod) {
    ++record->issuePeriod;
  }
}

}  // namespace zyn
