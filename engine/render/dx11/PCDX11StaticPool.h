#pragma once
// A pool of static (default-usage) buffer space: byte ranges from one range allocator over a
// large offset space, each range inside one page buffer of the pool's page size. Pages are
// made on first use; a range never spans two pages. Used from the render threads only.
//
//   zyn::PCDX11StaticPool pool(manager, platform::d3d::kBindVertexBuffer, 1 << 20, nullptr);
//   zyn::PCDX11StaticAllocation vertices;
//   pool.Alloc(&vertices, stride, count);   // vertices.buffer at vertices.offset
//   ...
//   pool.Free(&vertices);

#include <cstdint>
#include <vector>

#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/pools/RangeAllocator.h"
#include "platform/d3d/RecordedResources.h"

namespace zyn {

class Allocator;

/// The offset space a pool hands out and the smallest piece it splits off.
constexpr uint32_t kStaticPoolExtent = 0x7FFFFFFF;
constexpr uint32_t kStaticPoolMinimumSplit = 64;

/// A range of a pool: its page buffer and where it sits in it.
struct PCDX11StaticAllocation {
  uint32_t offset = 0;  // in the page buffer
  uint32_t size = 0;    // bytes
  platform::d3d::Resource* buffer = nullptr;
  RangeBlock* range = nullptr;  // null when the allocation failed
};

class PCDX11StaticPool final : public PCDX11InternalResource {
 public:
  /// `records` keeps the range allocator's block records (the game heap when null).
  PCDX11StaticPool(PCDX11DeviceManager* manager, uint32_t bindFlags, uint32_t pageSize, Allocator* records);
  ~PCDX11StaticPool() override;

  /// A range of size x count bytes aligned to the element size, in a page made when missing.
  /// The record's range is null (logged) when the space, a page or the buffer cannot be had.
  PCDX11StaticAllocation* Alloc(PCDX11StaticAllocation* record, uint32_t elementSize, uint32_t elementCount);
  /// Returns the range; the record is emptied.
  void Free(PCDX11StaticAllocation* record);
  /// Releases every page buffer and empties the page array.
  void OnDestroyDevice() override;

  /// The page array's length (pages not yet used are null).
  size_t GetPageCount() const { return pages_.size(); }
  platform::d3d::Resource* GetPage(size_t index) const { return pages_[index]; }

 private:
  uint32_t bindFlags_;
  uint32_t pageSize_;
  std::vector<platform::d3d::Resource*> pages_;
  RangeAllocator ranges_;
};

}  // namespace zyn
