/*
 * Hands out byte ranges of default-usage GPU buffers. One range allocator covers a single offset
 * space, and the start of a range gives both its page (start / page size) and its place inside
 * that page (start % page size). Alloc takes the range first, creates the page's buffer only if
 * its slot is still null, and gives the range back if that fails. Free returns just the range, so
 * page buffers live until OnDestroyDevice, which the destructor also runs.
 */
#include "engine/render/dx11/PCDX11StaticPool.h"

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"

namespace zyn {

PCDX11StaticPool::PCDX11StaticPool(PCDX11DeviceManager* manager, uint32_t bindFlags, uint32_t pageSize,
                                   Allocator* records)
    : PCDX11InternalResource(manager), bindFlags_(bindFlags), pageSize_(pageSize) {
  ranges_.Init(0, 0, kStaticPoolExtent, pageSize, kStaticPoolMinimumSplit, records);
}

PCDX11StaticPool::~PCDX11StaticPool() { OnDestroyDevice(); }

PCDX11StaticAllocation* PCDX11StaticPool::Alloc(PCDX11StaticAllocation* record, uint32_t elementSize,
                                                uint32_t elementCount) {
  *record = PCDX11StaticAllocation{};
  // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the page
  // size test.
  const uint64_t total = uint64_t{elementSize} * elementCount;
  // A range larger than a page could never lie inside one buffer.
  RangeBlock* range = total <= pageSize_ ? ranges_.Alloc(static_cast<uint32_t>(total), elementSize) : nullptr;
  if (range == nullptr) {
    Log("zyn::PCDX11StaticPool::Alloc: no range of %llu bytes (page size %u)", static_cast<unsigned long long>(total),
        pageSize_);
    return record;
  }
  const uint32_t start = range->DataOffset();
  // With 1048576-byte pages, start 1050000 falls in page 1 at offset 1424.
  const size_t page = start / pageSize_;
  if (pages_.size() <= page) pages_.resize(page + 1, nullptr);
  if (pages_[page] == nullptr) {
    platform::d3d::Device* device = GetManager()->GetDevice();
    const platform::d3d::BufferDescription description{pageSize_, platform::d3d::kUsageDefault, bindFlags_, 0, 0, 0};
    const platform::d3d::Result result = device != nullptr ? device->CreateBuffer(description, nullptr, &pages_[page])
                                                            : platform::d3d::kErrorInvalidCall;
    if (!platform::d3d::Succeeded(result)) {
      pages_[page] = nullptr;
      Log("zyn::PCDX11StaticPool::Alloc: ID3D11Device::CreateBuffer failed with HRESULT 0x%08x (BindFlags=%d, "
          "ByteWidth=%d)",
          static_cast<uint32_t>(result), bindFlags_, pageSize_);
      LogMemoryStatistics();
      // The record's range is still null here, so the caller's Free could not return this range
      // later.
      ranges_.Free(range);
      return record;
    }
  }
  record->offset = start % pageSize_;
  record->size = static_cast<uint32_t>(total);
  record->buffer = pages_[page];
  record->range = range;
  return record;
}

void PCDX11StaticPool::Free(PCDX11StaticAllocation* record) {
  // A failed or already freed record has a null range, so freeing it again does nothing.
  if (record->range != nullptr) ranges_.Free(record->range);
  *record = PCDX11StaticAllocation{};
}

void PCDX11StaticPool::OnDestroyDevice() {
  for (platform::d3d::Resource*& page : pages_) platform::d3d::SafeRelease(page);
  pages_.clear();
}

}  // namespace zyn
