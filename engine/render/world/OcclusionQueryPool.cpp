/*
 * Keeps a fixed array of query records and the hardware queries attached to them. The queries
 * belong to the device's lifetime and the inUse marks to the drawables', so Alloc and Free never
 * create or release a query. CreateAll has to run before records are handed out, since it wipes
 * the whole array.
 */
#include "engine/render/world/OcclusionQueryPool.h"

#include <cstring>
#include <functional>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/device/RenderQuery.h"

namespace zyn {

OcclusionQueryRecord OcclusionQueryPool::records_[kRecordCount] = {};
bool OcclusionQueryPool::created_ = false;
std::atomic<uint64_t> OcclusionQueryPool::issued_{0};
std::atomic<uint64_t> OcclusionQueryPool::answered_{0};

int32_t OcclusionQueryPool::CreateAll(CommonRenderDevice& device) {
  created_ = true;
  // This also clears inUse and the query pointers without releasing anything, so queries from an
  // earlier creation must have gone through ReleaseAll first.
  std::memset(records_, 0, sizeof(records_));
  int32_t result = kRenderQueryCreated;
  for (OcclusionQueryRecord& record : records_) result = CreateQueries(device, record);
  return result;
}

void OcclusionQueryPool::ReleaseAll(CommonRenderDevice& device) {
  for (OcclusionQueryRecord& record : records_) ReleaseQueries(device, record);
  // Without its queries the pool is made anew with the next device, not re-made for this one.
  created_ = false;
}

int32_t OcclusionQueryPool::RecreateAll(CommonRenderDevice* device) {
  if (!created_ || device == nullptr) return 0;
  // All old queries go before the first new one is made. The inUse marks and ring positions stay,
  // so drawables keep their records across the reset.
  for (OcclusionQueryRecord& record : records_) ReleaseQueries(*device, record);
  int32_t result = kRenderQueryCreated;
  for (OcclusionQueryRecord& record : records_) result = CreateQueries(*device, record);
  return result;
}

int32_t OcclusionQueryPool::CreateQueries(CommonRenderDevice& device, OcclusionQueryRecord& record) {
  int32_t result = kRenderQueryUnsupported;
  // In other render modes the slots stay null, and the drawing side then begins no query.
  if (RenderMode != kRenderModeD3D11 && RenderMode != kRenderModeD3D9) return result;
  for (RenderQuery*& query : record.queries) result = device.CreateQuery(kRenderQueryOcclusion, 0, &query);
  return result;
}

void OcclusionQueryPool::ReleaseQueries(CommonRenderDevice& device, OcclusionQueryRecord& record) {
  for (RenderQuery*& query : record.queries) {
    if (query != nullptr) device.ReleaseQuery(query);
    // Cleared so that a second release skips the slot and the drawing side sees that there is no
    // query.
    query = nullptr;
  }
}

// Takes the first free record by a linear scan. Its queries are left as they are and pass to the
// new owner; only results, ring positions and the issue rate start afresh.
OcclusionQueryRecord* OcclusionQueryPool::Alloc() {
  for (OcclusionQueryRecord& record : records_) {
    if (record.inUse != 0) continue;
    record.inUse = 1;
    record.visiblePixels = 0;
    record.targetWidth = OcclusionQueryRecord::kNoTargetSize;
    record.targetHeight = OcclusionQueryRecord::kNoTargetSize;
    record.readIndex = 0;
    record.writeIndex = 0;
    record.frameCounter = 0;
    record.issuePeriod = 1;
    return &record;
  }
  return nullptr;
}

bool OcclusionQueryPool::Contains(const OcclusionQueryRecord* record) {
  // Ordered through std::less: the record may come from anywhere.
  const std::less<const OcclusionQueryRecord*> before;
  // The range is half open: the first record is inside, while the address just past the last one
  // is outside, as is null.
  return !before(record, records_) && before(record, records_ + kRecordCount);
}

void OcclusionQueryPool::Free(OcclusionQueryRecord* record) {
  if (Contains(record)) record->inUse = 0;
}

}  // namespace zyn
