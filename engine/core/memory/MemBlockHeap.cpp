/*
 * Serves heap growth by moving a break inside a fixed block, so running out is just a failed Grow
 * that leaves the break where it was.
 */
#include "engine/core/memory/MemBlockHeap.h"

#include "engine/core/memory/MemoryPoison.h"

namespace zyn {

MemBlockHeap::MemBlockHeap(void* blockStart, uint32_t blockSize, uint32_t alignmentOffset, uint32_t alignment)
    : Heap(alignmentOffset, alignment),
      blockStart_(reinterpret_cast<uintptr_t>(blockStart)),
      end_(reinterpret_cast<uintptr_t>(blockStart)),
      blockSize_(blockSize) {
  // Start needs a working Grow, which reads these members, so it comes after they are set.
  Start(blockStart_);
}

MemBlockHeap::~MemBlockHeap() {
  // The owner gets its block back as it gave it.
  UnpoisonMemory(reinterpret_cast<void*>(blockStart_), blockSize_);
}

uintptr_t MemBlockHeap::Grow(intptr_t delta) {
  if (delta == 0) return end_;
  const uintptr_t oldEnd = end_;
  if (delta < 0) {
    const uintptr_t shrink = static_cast<uintptr_t>(-delta);
    if (shrink > oldEnd - blockStart_) return kGrowFailed;
    end_ = oldEnd - shrink;
    return end_;
  }
  // Comparing with the room left avoids a wrapping sum: in a 65536-byte block with the break at
  // offset 61440, 4096 more bytes fit and 4097 fail.
  if (static_cast<uintptr_t>(delta) > blockStart_ + blockSize_ - oldEnd) return kGrowFailed;
  end_ = oldEnd + static_cast<uintptr_t>(delta);
  return oldEnd;
}

}  // namespace zyn
