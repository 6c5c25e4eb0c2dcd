#pragma once
// A heap inside one block of memory given by its creator; it never grows past it.
//
//   alignas(16) static char buffer[65536];
//   zyn::MemBlockHeap heap(buffer, sizeof(buffer), 0, 16);
//   void* block = heap.Malloc(100);     // null once the buffer is used up
//
// The block must outlive the heap; the heap does not free it.

#include "engine/core/memory/Heap.h"

namespace zyn {

class MemBlockHeap : public Heap {
 public:
  /// Manages [blockStart, blockStart + blockSize).
  MemBlockHeap(void* blockStart, uint32_t blockSize, uint32_t alignmentOffset, uint32_t alignment);
  ~MemBlockHeap() override;

  /// The block size.
  uint32_t GetReservedSize() const override { return blockSize_; }
  /// Moves the break within the block; fails at either end.
  uintptr_t Grow(intptr_t delta) override;

 private:
  uintptr_t blockStart_;
  uintptr_t end_;  // the break
  uint32_t blockSize_;
};

}  // namespace zyn
