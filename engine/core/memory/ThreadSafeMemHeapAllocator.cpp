/*
 * Puts an outer lock around the heap allocator's operations. Each override takes the lock for its
 * whole scope and then calls the base version by its qualified name; an unqualified call would
 * dispatch back to an override here and ask for the lock again while it is held.
 */
#include "engine/core/memory/ThreadSafeMemHeapAllocator.h"

#include "engine/core/memory/MemorySystem.h"

namespace zyn {

// The base gets the address of heap_ before heap_ is constructed, as bases are initialised first.
ThreadSafeMemHeapAllocator::ThreadSafeMemHeapAllocator(void* block, uint32_t size, uint32_t alignment,
                                                       const char* name)
    : GameHeapAllocator(name, &heap_, true),
      heap_(block, size, 0, alignment == 0 ? kDefaultHeapAlignment : alignment) {}

// Not the default heap: Alloc is TryAlloc, without a second pass through the outer lock.
void* ThreadSafeMemHeapAllocator::Alloc(size_t size, MemCategory category) {
  platform::SpinningLock::Hold hold(outerLock_);
  return GameHeapAllocator::TryAlloc(size, category);
}

void ThreadSafeMemHeapAllocator::Free(void* block) {
  platform::SpinningLock::Hold hold(outerLock_);
  GameHeapAllocator::Free(block);
}

// Locks although it only reads, so the answer cannot be taken halfway through another thread's
// change; it may be out of date once returned.
bool ThreadSafeMemHeapAllocator::IsEmpty() const {
  platform::SpinningLock::Hold hold(outerLock_);
  return GameHeapAllocator::IsEmpty();
}

void* ThreadSafeMemHeapAllocator::TryAlloc(size_t size, MemCategory category) {
  platform::SpinningLock::Hold hold(outerLock_);
  return GameHeapAllocator::TryAlloc(size, category);
}

void* ThreadSafeMemHeapAllocator::AllocAligned(size_t alignment, size_t size, MemCategory category) {
  platform::SpinningLock::Hold hold(outerLock_);
  return GameHeapAllocator::AllocAligned(alignment, size, category);
}

void* ThreadSafeMemHeapAllocator::Realloc(void* block, size_t size) {
  platform::SpinningLock::Hold hold(outerLock_);
  // There is no category parameter to pass on, so a null block is allocated as kMemMisc.
  if (block == nullptr) return GameHeapAllocator::TryAlloc(size, kMemMisc);
  return GameHeapAllocator::Realloc(block, size);
}

}  // namespace zyn
