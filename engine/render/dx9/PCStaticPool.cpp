/*
 * Places vertex and index requests in two range allocators whose address space is cut into
 * block-sized pages, and backs a page with one device buffer, made when a range first lands on it
 * while a device exists. Both allocation calls meet in Alloc and both frees in Free, with a flag
 * choosing the vertex or the index side. Freeing returns only the range; the buffers stay until
 * OnReleaseDevice or destruction.
 */
#include "engine/render/dx9/PCStaticPool.h"

#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace {

// Every range of the pool lies in [0, 0x7FFFFFFF), cut into block-sized pages.
constexpr uint32_t kStaticPoolCapacity = 0x7FFFFFFF;
constexpr uint32_t kStaticPoolMinimumSplit = 64;

}  // namespace

PCStaticPool::PCStaticPool(PCDeviceManager* manager, uint32_t vertexBlockSize, uint32_t indexBlockSize,
                           bool indices32, Allocator* records)
    : PCInternalResource(manager),
      vertexBlockSize_(vertexBlockSize),
      indexBlockSize_(indexBlockSize),
      indices32_(indices32) {
  vertexRanges_.Init(0, 0, kStaticPoolCapacity, vertexBlockSize, kStaticPoolMinimumSplit, records);
  indexRanges_.Init(0, 0, kStaticPoolCapacity, indexBlockSize, kStaticPoolMinimumSplit, records);
}

PCStaticPool::~PCStaticPool() { OnReleaseDevice(); }

PCStaticAllocation PCStaticPool::AllocVertices(uint32_t stride, uint32_t count) {
  // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits, while here it is
  // seen as larger than a block.
  return Alloc(false, static_cast<uint64_t>(stride) * count, stride);
}

PCStaticAllocation PCStaticPool::AllocIndices(uint32_t count) {
  return Alloc(true, static_cast<uint64_t>(count) * GetIndexSize(), GetIndexSize());
}

PCStaticAllocation PCStaticPool::Alloc(bool index, uint64_t bytes, uint32_t alignment) {
  const uint32_t blockSize = index ? indexBlockSize_ : vertexBlockSize_;
  // The allocators serve nothing larger than a block: such a request has no range at all.
  if (bytes == 0 || bytes > blockSize) return {};
  RangeAllocator& ranges = index ? indexRanges_ : vertexRanges_;
  RangeBlock* block = ranges.Alloc(static_cast<uint32_t>(bytes), alignment);
  if (block == nullptr) return {};
  const uint32_t start = block->DataOffset();
  // The allocator's offset splits into a page number and an offset inside that page's buffer: with
  // 0x400000-byte blocks, 0x400100 is offset 0x100 of block 1.
  PCStaticAllocation allocation{start % blockSize, static_cast<uint32_t>(bytes), nullptr, block};
  std::vector<platform::d3d::Buffer9*>& blocks = index ? indexBlocks_ : vertexBlocks_;
  const size_t blockIndex = start / blockSize;
  if (blocks.size() <= blockIndex) blocks.resize(blockIndex + 1, nullptr);
  platform::d3d::Device9* device = GetManager()->GetDevice();
  // Without a device the range is still handed out, with a null buffer and no error reported.
  if (blocks[blockIndex] == nullptr && device != nullptr) {
    const platform::d3d::Result result =
        index ? device->CreateIndexBuffer(blockSize, 0,
                                          indices32_ ? platform::d3d::kFormat9Index32 : platform::d3d::kFormat9Index16,
                                          platform::d3d::kPool9Managed, &blocks[blockIndex])
              : device->CreateVertexBuffer(blockSize, 0, 0, platform::d3d::kPool9Managed, &blocks[blockIndex]);
    if (!platform::d3d::Succeeded(result)) GetManager()->OnDeviceError();
  }
  allocation.buffer = blocks[blockIndex];
  return allocation;
}

void PCStaticPool::FreeVertices(PCStaticAllocation* allocation) { Free(false, allocation); }

void PCStaticPool::FreeIndices(PCStaticAllocation* allocation) { Free(true, allocation); }

// The allocation is cleared as well, so freeing it a second time finds a null block and does
// nothing.
void PCStaticPool::Free(bool index, PCStaticAllocation* allocation) {
  if (allocation->block != nullptr) (index ? indexRanges_ : vertexRanges_).Free(allocation->block);
  *allocation = {};
}

// The range allocators are left as they are; ranges still held have to come back through Free.
void PCStaticPool::OnReleaseDevice() {
  for (platform::d3d::Buffer9*& block : vertexBlocks_) platform::d3d::SafeRelease(block);
  for (platform::d3d::Buffer9*& block : indexBlocks_) platform::d3d::SafeRelease(block);
}

}  // namespace zyn
