/*
 * Hands out one frame's ranges of dynamic buffers and uploads what was written to them. Alloc
 * turns the range allocator's offset into a page number and an offset in that page,
 * UpdateAllBuffers copies flagged shadows to the device. The three page arrays share one index and
 * must grow together.
 */
#include "engine/render/dx11/PCDX11Pool.h"

#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/dx11/constants/PCDX11BufferCreation.h"
#include "engine/render/dx11/PCDX11StaticPool.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

PCDX11Pool::PCDX11Pool(PCDX11DeviceManager* manager, uint32_t bindFlags, uint32_t pageSize, Allocator* records)
    : PCDX11InternalResource(manager), bindFlags_(bindFlags), pageSize_(pageSize) {
  ranges_.Init(0, 0, kStaticPoolExtent, pageSize, kStaticPoolMinimumSplit, records);
}

PCDX11Pool::~PCDX11Pool() { OnDestroyDevice(); }

PCDX11PoolAllocation PCDX11Pool::Refuse() {
  ++refused_;
  return PCDX11PoolAllocation{};
}

PCDX11PoolAllocation PCDX11Pool::Alloc(uint32_t stride, uint32_t count) {
  // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the size test.
  const uint64_t total = uint64_t{stride} * count;
  // Larger than a page it could lie in no buffer: the caller skips its draw.
  if (total > pageSize_) return Refuse();
  RangeBlock* range = ranges_.Alloc(static_cast<uint32_t>(total), stride);
  if (range == nullptr) return Refuse();
  const uint32_t start = range->DataOffset();
  // With pages of 0x100000 bytes, a start of 0x180010 is page 1, offset 0x80010.
  const size_t page = start / pageSize_;
  if (buffers_.size() <= page) {
    buffers_.resize(page + 1, nullptr);
    shadows_.resize(page + 1, nullptr);
    dirty_.resize(page + 1, 0);
  }
  if (buffers_[page] == nullptr) {
    const platform::d3d::BufferDescription description{pageSize_, platform::d3d::kUsageDynamic, bindFlags_,
                                                       platform::d3d::kCpuAccessWrite, 0, 0};
    buffers_[page] = CreateLoggedBuffer(GetManager(), description, nullptr, "zyn::PCDX11Pool::Alloc");
    if (buffers_[page] == nullptr) {
      // Given back at once, or the range would stay taken until the next StartFrame.
      ranges_.Free(range);
      return Refuse();
    }
  }
  if (shadows_[page] == nullptr) {
    shadows_[page] = static_cast<uint8_t*>(GameHeap().Alloc(pageSize_, kMemMisc));
    memset(shadows_[page], 0, pageSize_);
  }
  return PCDX11PoolAllocation{this, start % pageSize_, static_cast<uint32_t>(total), buffers_[page], shadows_[page],
                              range};
}

void PCDX11Pool::MarkDirty(const PCDX11PoolAllocation& allocation) {
  if (allocation.range == nullptr) return;
  dirty_[allocation.range->DataOffset() / pageSize_] = 1;
}

void PCDX11Pool::UpdateAllBuffers(platform::d3d::DeviceContext* context) {
  for (size_t page = 0; page < buffers_.size(); ++page) {
    if (dirty_[page] == 0 || buffers_[page] == nullptr) continue;
    platform::d3d::MappedSubresource mapped{};
    if (!platform::d3d::Succeeded(
            context->Map(buffers_[page], 0, platform::d3d::kMapWriteDiscard, 0, &mapped))) {
      Log("zyn::PCDX11Pool::UpdateAllBuffers map failure. This will crash.");
      // The dirty flag stays set, so the next call tries this page again.
      continue;
    }
    // A discard map leaves the old contents undefined, so the whole page is copied, not just the
    // changed ranges.
    memcpy(mapped.data, shadows_[page], pageSize_);
    context->Unmap(buffers_[page], 0);
    dirty_[page] = 0;
  }
}

void PCDX11Pool::OnDestroyDevice() {
  // The arrays keep their length with null entries, which Alloc fills again on the next use of a
  // page.
  for (platform::d3d::Resource*& buffer : buffers_) platform::d3d::SafeRelease(buffer);
  for (uint8_t*& shadow : shadows_) {
    if (shadow != nullptr) GameHeap().Free(shadow);
    shadow = nullptr;
  }
}

}  // namespace zyn
