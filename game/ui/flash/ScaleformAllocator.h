#pragma once
// The system allocators the Flash kit's heaps run on: every kit block comes from the game
// heap. The manager installs one ScaleformAllocator at its construction (the kit keeps the
// first one installed); the paged form is offered for a kit built to take one.
//
//   flashkit::InitMemorySystem(new zyn::ScaleformAllocator, zyn::ScaleformHeapDesc());

#include <cstddef>

#include "platform/flash/KitMemory.h"

namespace zyn {

/// The heap description installed with the allocator.
flashkit::HeapDesc ScaleformHeapDesc();

class ScaleformAllocator final : public flashkit::SysAlloc {
 public:
  /// Runs the kit's memory-system shutdown (which stops whatever allocator is installed).
  ~ScaleformAllocator() override;
  /// An aligned block of the default heap (category 0).
  void* Alloc(size_t size, size_t align) override;
  void Free(void* block, size_t size, size_t align) override;
  /// No block: allocates; new size 0: frees; growing: a new block with the old bytes; else in place.
  void* Realloc(void* block, size_t oldSize, size_t newSize, size_t align) override;
};

class ScaleformAllocatorPaged final : public flashkit::SysAllocPaged {
 public:
  ~ScaleformAllocatorPaged() override;
  /// Alignment 1 both ways, 64 KiB granularity, reallocation supported.
  void GetInfo(flashkit::PagedInfo* info) const override;
  void* Alloc(size_t size, size_t align) override;
  bool Free(void* block, size_t size, size_t align) override;
  /// Reports success only when the block keeps its address (a null block cannot).
  bool ReallocInPlace(void* block, size_t oldSize, size_t newSize, size_t align) override;
  void* AllocSysDirect(size_t, size_t, size_t*, size_t*) override { return nullptr; }
  bool FreeSysDirect(void*, size_t, size_t) override { return false; }
  /// A block whose result plus extra is aligned; the 16-bit distance to the block sits before it.
  void* AllocHeader(size_t size, size_t align, size_t extra) override;
  void FreeHeader(void* block) override;
};

}  // namespace zyn
