#pragma once
// The static buffer pool: static vertex and index data packed into a few large managed-pool
// buffers ("blocks"), one per page of a range allocator. A range never crosses a block, so
// thousands of small meshes share a handful of buffers and draws address them by base vertex
// and base index. Blocks are made on demand; the release walk drops them after the static
// buffers (newer resources) gave their ranges back.
//
//   zyn::PCStaticAllocation range = pool->AllocVertices(stride, count);
//   if (range.buffer != nullptr) { lock range.offset .. range.offset + range.size and copy }
//   pool->FreeVertices(&range);

#include <cstdint>
#include <vector>

#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/pools/RangeAllocator.h"

namespace platform::d3d {
class Buffer9;
}

namespace zyn {

class Allocator;

/// Block sizes of the device manager's pool.
constexpr uint32_t kStaticVertexBlockSize = 0x7FFF80;
constexpr uint32_t kStaticIndexBlockSize = 0x400000;

/// A range of one block: none (no buffer, no record) when it could not be had.
struct PCStaticAllocation {
  uint32_t offset = 0;  // bytes into the block
  uint32_t size = 0;    // bytes
  platform::d3d::Buffer9* buffer = nullptr;
  RangeBlock* block = nullptr;
};

class PCStaticPool final : public PCInternalResource {
 public:
  /// `records` serves the allocators' block records (the game heap when null).
  PCStaticPool(PCDeviceManager* manager, uint32_t vertexBlockSize, uint32_t indexBlockSize, bool indices32,
               Allocator* records);
  ~PCStaticPool() override;

  /// `count` vertices of `stride` bytes, aligned to the stride. A request larger than a block,
  /// an empty one, or one the allocator cannot place gives none; so does a block that could not
  /// be made (reported to the manager), though its range is then kept for the caller to free.
  PCStaticAllocation AllocVertices(uint32_t stride, uint32_t count);
  /// `count` indices of the pool's index size.
  PCStaticAllocation AllocIndices(uint32_t count);
  /// Give the range back; the allocation becomes none.
  void FreeVertices(PCStaticAllocation* allocation);
  void FreeIndices(PCStaticAllocation* allocation);

  bool Uses32BitIndices() const { return indices32_; }
  uint32_t GetIndexSize() const { return indices32_ ? 4u : 2u; }
  uint32_t GetVertexBlockSize() const { return vertexBlockSize_; }
  uint32_t GetIndexBlockSize() const { return indexBlockSize_; }
  /// Blocks made so far (entries may be none).
  const std::vector<platform::d3d::Buffer9*>& GetVertexBlocks() const { return vertexBlocks_; }
  const std::vector<platform::d3d::Buffer9*>& GetIndexBlocks() const { return indexBlocks_; }

  // Blocks are made on demand, and managed blocks survive a reset.
  bool OnCreateDevice() override { return true; }
  bool OnResetDevice() override { return true; }
  void OnLostDevice() override {}
  /// Releases every block.
  void OnReleaseDevice() override;

 private:
  PCStaticAllocation Alloc(bool index, uint64_t bytes, uint32_t alignment);
  void Free(bool index, PCStaticAllocation* allocation);

  uint32_t vertexBlockSize_;
  uint32_t indexBlockSize_;
  bool indices32_;
  RangeAllocator vertexRanges_;
  RangeAllocator indexRanges_;
  std::vector<platform::d3d::Buffer9*> vertexBlocks_;
  std::vector<platform::d3d::Buffer9*> indexBlocks_;
};

}  // namespace zyn
