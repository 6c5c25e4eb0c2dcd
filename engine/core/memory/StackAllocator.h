#pragma once
// Carves blocks out of large chunks taken from the game heap and never frees a single
// block: memory comes back only when the allocator is destroyed.
//
//   zyn::StackAllocator scratch(0, 0x4000, 16);           // grows by 16 KiB chunks
//   void* a = scratch.Alloc(100, zyn::kMemMisc);          // rounded up to 16
//   void* big = scratch.Alloc(0x10000, zyn::kMemMisc);    // a chunk of exactly that size
//
// A request that does not fit the newest chunk starts a new one; what was left in the
// older chunk is not used again. Chunk size 0 means the allocator never grows and
// every request gives null. Not thread-safe.

#include "engine/core/memory/Allocator.h"

namespace zyn {

class StackAllocator : public Allocator {
 public:
  /// `initialSize` is not kept; `alignment` 0 means the game heap's.
  StackAllocator(uint32_t initialSize, uint32_t chunkSize, uint32_t alignment);
  /// Frees every chunk through the game heap.
  ~StackAllocator() override;

  int GetKind() const override;
  uint32_t GetAlignment() const override;
  /// What the game heap could still give, less one chunk header.
  uint32_t GetAvailableSize() const override;
  /// Game-heap bytes held by the chunks.
  uint32_t GetFootprint() const override;
  void GetStats(AllocStats* stats) const override;
  /// True between some chunk's start and its current position.
  bool ContainsAddress(const void* address) const override;
  /// False: blocks are not tracked.
  bool IsBlockStart(const void* block) const override;
  uint32_t GetBlockSize(const void* block) const override;
  uint32_t GetBlockSizeWithHeader(const void* block) const override;
  uint32_t RoundRequest(uint32_t size) const override;
  /// `size` (1 when 0) rounded up to the alignment, or null.
  void* Alloc(size_t size, MemCategory category) override;
  /// Does nothing.
  void Free(void* block) override;
  /// True without chunks or when the newest chunk is untouched.
  bool IsEmpty() const override;
  uintptr_t NextBlock(uintptr_t iterator) const override;
  void* BlockFromIterator(uintptr_t iterator) const override;

  /// Usable bytes each growth adds (0: never grows).
  uint32_t GetChunkSize() const { return chunkSize_; }
  /// Bytes in front of a chunk's usable area.
  uint32_t GetChunkHeaderSize() const { return chunkHeader_; }

 private:
  struct Chunk {
    Chunk* next;            // the older chunk
    unsigned char* current; // next free byte
    uint32_t remaining;
    unsigned char* start;   // first usable byte, aligned
  };

  uint32_t alignment_;
  uint32_t chunkSize_;
  uint32_t chunkHeader_;
  Chunk* chunks_ = nullptr;
};

/// Bytes in front of the usable area of a chunk with a `headerSize`-byte record, so that
/// the area can be aligned to `alignment` inside a game-heap block.
uint32_t ChunkHeaderBytes(uint32_t headerSize, uint32_t alignment);

}  // namespace zyn
