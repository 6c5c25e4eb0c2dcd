#pragma once
// A pool of dynamic vertex or index data for one frame: ranges from one range allocator over
// pages of the pool's page size, each page a dynamic device buffer with a CPU shadow. Writers
// copy into the shadow and mark the page dirty; at the frame's take-over every dirty page is
// uploaded whole with a discard map, and the ranges are all given back when the next frame
// starts. No lock: the frame's building and drawing threads use it in turn.
//
//   zyn::PCDX11PoolAllocation data = pool.Alloc(stride, count);
//   if (data.range == nullptr) return;                  // no room: skip the draw
//   memcpy(data.shadow + data.offset, vertices, data.bytes);
//   pool.MarkDirty(data);
//   ...
//   pool.UpdateAllBuffers(context);                     // once per frame
//   pool.StartFrame();                                  // the next frame's ranges

#include <cstdint>
#include <vector>

#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/pools/RangeAllocator.h"
#include "platform/d3d/RecordedResources.h"

namespace platform::d3d {
class DeviceContext;
}

namespace zyn {

class Allocator;
class PCDX11Pool;

/// The pages of the device's dynamic vertex and index pools.
constexpr uint32_t kDynamicVertexPageBytes = 0x100000;
constexpr uint32_t kDynamicIndexPageBytes = 0x80000;

/// A range of a pool: where it lies in its page's buffer and shadow.
struct PCDX11PoolAllocation {
  PCDX11Pool* pool = nullptr;
  uint32_t offset = 0;  // in the page
  uint32_t bytes = 0;
  platform::d3d::Resource* buffer = nullptr;
  uint8_t* shadow = nullptr;  // the page's CPU copy
  RangeBlock* range = nullptr;  // null: refused
};

class PCDX11Pool final : public PCDX11InternalResource {
 public:
  /// `records` keeps the range allocator's block records (the game heap when null).
  PCDX11Pool(PCDX11DeviceManager* manager, uint32_t bindFlags, uint32_t pageSize, Allocator* records);
  ~PCDX11Pool() override;

  /// stride x count bytes aligned to the stride inside one page, the page's buffer and shadow
  /// made on first use. A request larger than a page, or one whose page buffer cannot be
  /// made, is refused (null range) and counted.
  PCDX11PoolAllocation Alloc(uint32_t stride, uint32_t count);
  /// The allocation's page is uploaded at the next UpdateAllBuffers.
  void MarkDirty(const PCDX11PoolAllocation& allocation);
  /// Uploads every dirty page whole through a discard map.
  void UpdateAllBuffers(platform::d3d::DeviceContext* context);
  /// Gives every range back: dynamic data lives one frame.
  void StartFrame() { ranges_.Reset(); }
  /// Drops every page buffer and shadow; the page arrays stay.
  void OnDestroyDevice() override;

  size_t GetPageCount() const { return buffers_.size(); }
  platform::d3d::Resource* GetPage(size_t index) const { return buffers_[index]; }
  /// Requests refused since the pool was made.
  uint32_t GetRefusedCount() const { return refused_; }

 private:
  PCDX11PoolAllocation Refuse();

  uint32_t bindFlags_;
  uint32_t pageSize_;
  std::vector<platform::d3d::Resource*> buffers_;
  std::vector<uint8_t*> shadows_;
  std::vector<uint8_t> dirty_;
  RangeAllocator ranges_;
  uint32_t refused_ = 0;
};

}  // namespace zyn
