#include "engine/core/memory/ThreadSafeMemHeapAllocator.h"

#include "engine/core/memory/MemorySystem.h"

#include <immintrin.h>

namespace zyn {

// Holds the outer lock, spinning a little first: the work under it is short.
class ThreadSafeMemHeapAllocator::OuterLock {
 public:
  explicit OuterLock(std::mutex& mutex) : mutex_(mutex) {
    for (int spin = 0; spin < kSpinCount; ++spin) {
      if (mutex_.try_lock()) return;
      _mm_pause();
    }
    mutex_.lock();
  }
  ~OuterLock() { mutex_.unlock(); }
  OuterLock(const OuterLock&) = delete;
  OuterLock& operator=(const OuterLock&) = delete;

 private:
  static constexpr int kSpinCount = 512;
  std::mutex& mutex_;
};

ThreadSafeMemHeapAllocator::ThreadSafeMemHeapAllocator(void* block, uint32_t size, uint32_t alignment,
                                                       const char* name)
    : GameHeapAllocator(name, &heap_, true),
      heap_(block, size, 0, alignment == 0 ? kDefaultHeapAlignment : alignment) {}

// Not the default heap: Alloc is TryAlloc, without a second pass through the outer lock.
void* ThreadSafeMemHeapAllocator::Alloc(size_t size, MemCategory category) {
  OuterLock hold(outerLock_);
  return GameHeapAllocator::TryAlloc(size, category);
}

void ThreadSafeMemHeapAllocator::Free(void* block) {
  OuterLock hold(outerLock_);
  GameHeapAllocator::Free(block);
}

bool ThreadSafeMemHeapAllocator::IsEmpty() const {
  OuterLock hold(outerLock_);
  return GameHeapAllocator::IsEmpty();
}

void* ThreadSafeMemHeapAllocator::TryAlloc(size_t size, MemCategory category) {
  OuterLock hold(outerLock_);
  return GameHeapAllocator::TryAlloc(size, category);
}

void* ThreadSafeMemHeapAllocator::AllocAligned(size_t alignment, size_t size, MemCategory category) {
  OuterLock hold(outerLock_);
  return GameHeapAllocator::AllocAligned(alignment, size, category);
}

void* ThreadSafeMemHeapAllocator::Realloc(void* block, size_t size) {
  OuterLock hold(outerLock_);
  if (block == nullptr) return GameHeapAllocator::TryAlloc(size, kMemMisc);
  return GameHeapAllocator::Realloc(block, size);
}

}  // namespace zyn
