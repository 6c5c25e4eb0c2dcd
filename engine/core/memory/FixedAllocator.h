#pragma once
// Serves blocks of one size from a free list, taking chunks of many blocks from the
// game heap; allocation and release are constant time once the chunks exist.
//
//   zyn::FixedAllocator nodes(24, 100, 50, 0, zyn::kMemMisc, false);   // 100 now, 50 per growth
//   void* node = nodes.Alloc(24, zyn::kMemMisc);                       // the size is not looked at
//   nodes.Free(node);                                                  // front of the free list
//
// Grow count 0 means the allocator never grows: once its blocks are out, Alloc gives
// null. The thread policy says how calls are serialised; the engine's pools use
// Policy_NoThreadSafety, each pool being used by one thread at a time.

#include "engine/core/memory/Allocator.h"

namespace zyn {

/// No locking: the user keeps each allocator to one thread at a time.
struct Policy_NoThreadSafety {
  void Enter() {}
  void Leave() {}
};

/// The fixed-block allocator's configuration (no options yet).
struct DefaultFixedAllocatorConfig {};

template <class ThreadPolicy, class Config>
class FixedAllocatorByPolicy : public Allocator {
 public:
  /// Blocks of `blockSize` (at least 8, rounded up to the alignment); `alignment` 0 means
  /// the game heap's, and a power-of-two block size below the alignment becomes it.
  FixedAllocatorByPolicy(uint32_t blockSize, uint32_t initialCount, uint32_t growCount, uint32_t alignment,
                         MemCategory category, bool flag);
  /// Frees every chunk through the game heap.
  ~FixedAllocatorByPolicy() override;

  int GetKind() const override;
  uint32_t GetAlignment() const override;
  /// The block size.
  uint32_t GetAvailableSize() const override;
  uint32_t GetFootprint() const override;
  void GetStats(AllocStats* stats) const override;
  /// True inside some chunk's blocks.
  bool ContainsAddress(const void* address) const override;
  /// True for a block boundary inside a chunk that is not on the free list.
  bool IsBlockStart(const void* block) const override;
  uint32_t GetBlockSize(const void* block) const override;
  uint32_t GetBlockSizeWithHeader(const void* block) const override;
  uint32_t RoundRequest(uint32_t size) const override;
  /// A free block (growing by the grow count when none is left), or null.
  void* Alloc(size_t size, MemCategory category) override;
  /// Puts a block at the front of the free list; null does nothing.
  void Free(void* block) override;
  /// True when the allocator has no chunk.
  bool IsEmpty() const override;
  uintptr_t NextBlock(uintptr_t iterator) const override;
  void* BlockFromIterator(uintptr_t iterator) const override;

  /// Bytes of the blocks on the free list.
  uint32_t GetFreeBytes() const { return freeBlocks_ * blockSize_; }
  /// Blocks on the free list.
  uint32_t GetFreeBlocks() const { return freeBlocks_; }
  /// The category given at construction.
  MemCategory GetCategory() const { return category_; }
  /// The flag given at construction.
  bool GetFlag() const { return flag_; }

 private:
  struct Chunk {
    Chunk* next;                // the older chunk
    unsigned char* firstBlock;  // aligned
    uint32_t bytes;             // block count times block size
    uint32_t blockCount;
  };

  void AddChunk(uint32_t blockCount);

  uint32_t chunkHeader_;
  uint32_t alignment_;
  uint32_t blockSize_;
  uint32_t growCount_;
  Chunk* chunks_ = nullptr;
  void* freeList_ = nullptr;  // each free block's first word points to the next
  uint32_t freeBlocks_ = 0;
  MemCategory category_;
  bool flag_;
  ThreadPolicy policy_;
};

/// The fixed-block allocator of the engine's pools.
using FixedAllocator = FixedAllocatorByPolicy<Policy_NoThreadSafety, DefaultFixedAllocatorConfig>;
extern template class FixedAllocatorByPolicy<Policy_NoThreadSafety, DefaultFixedAllocatorConfig>;

/// Places a fixed-block allocator in the memory system's static arena: the block size
/// rounded up to a multiple of 4, aligned to the largest power of two dividing it
/// (at least 4, at most `maxAlignment`), category kMemAlloc. Never destroyed.
Allocator* CreateFixedAllocator(uint32_t blockSize, uint32_t initialCount, uint32_t growCount, uint32_t maxAlignment);

}  // namespace zyn
