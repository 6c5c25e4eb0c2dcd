#pragma once
// Every middleware allocation goes through the context's memory manager, which forwards to
// the host's allocator or runs the middleware's own heap. Each allocation names a memory
// category; with the statistics option the manager keeps live and peak figures per
// category. The debug options put header words before a block (the magic word, a sequence
// number, the category), fill fresh memory with 0xCD and freed memory with 0xDD, and guard
// the block's end with 0xFDFDFDFD.
//
//   void* p = bfx::GetMemoryManager()->Alloc(64, bfx::kCategoryPaths);
//   bfx::GetMemoryManager()->Free(p);
//
// Takes no lock of its own: callers hold the middleware lock. A request it cannot serve
// ends the program with a report naming the category and the sizes.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

class HostAllocator;
class OwnHeap;

/// One category's figures.
struct MemoryCategoryStats {
  uint32_t liveBlocks;
  uint32_t totalAllocations;
  uint32_t liveNetBytes;     // requested
  uint32_t liveGrossBytes;   // heap block sizes
  uint32_t peakNetBytes;
  uint32_t peakGrossBytes;
};

class MemoryManager {
 public:
  /// Option bits.
  static constexpr uint8_t kSequenceHeader = 1 << 0;
  static constexpr uint8_t kDebugFill = 1 << 1;
  static constexpr uint8_t kCategoryStatistics = 1 << 2;
  /// The first header word of a block with the debug fill option.
  static constexpr uint32_t kMagic = 0x03291975;
  static constexpr uint8_t kFreshFill = 0xCD;
  static constexpr uint8_t kFreedFill = 0xDD;
  static constexpr uint8_t kAlignmentFill = 0xAD;
  static constexpr uint32_t kGuardWord = 0xFDFDFDFD;

  /// Forwards to the host's allocator; no options.
  explicit MemoryManager(HostAllocator* host);
  /// Runs over the own heap (not owned) with `options`.
  MemoryManager(OwnHeap* heap, uint8_t options);

  /// At least `size` bytes aligned to 4 in `category`.
  void* Alloc(size_t size, uint8_t category);
  /// At least `size` bytes aligned to `alignment` (a power of two) in `category`.
  void* AllocAligned(size_t alignment, size_t size, uint8_t category);
  /// Releases a block from Alloc or AllocAligned; null does nothing.
  void Free(void* pointer);

  uint8_t GetOptions() const { return options_; }
  uint32_t GetHeaderSize() const { return headerSize_; }
  uint32_t GetTrailerSize() const { return trailerSize_; }
  uint32_t GetNextSequence() const { return nextSequence_; }
  uint32_t GetFreeCount() const { return freeCount_; }
  const MemoryCategoryStats& GetStats(uint8_t category) const { return stats_[category]; }
  OwnHeap* GetHeap() const { return heap_; }
  HostAllocator* GetHostAllocator() const { return host_; }

 private:
  void* HeapAlloc(size_t alignment, size_t size, uint8_t category);
  void HeapFree(void* pointer);
  void* Checked(void* result, size_t alignment, size_t size, uint8_t category);

  OwnHeap* heap_ = nullptr;
  HostAllocator* host_ = nullptr;
  uint8_t options_ = 0;
  uint32_t headerSize_ = 0;
  uint32_t trailerSize_ = 0;
  uint32_t nextSequence_ = 0;
  uint32_t freeCount_ = 0;
  MemoryCategoryStats stats_[kMemoryCategoryCount] = {};
};

}  // namespace bfx
