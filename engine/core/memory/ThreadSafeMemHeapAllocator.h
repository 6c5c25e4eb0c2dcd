#pragma once
// A heap allocator inside a caller's block whose every change takes a second, outer
// lock (spinning briefly before it blocks) around the heap allocator's own: the form
// render threads share. Like every heap allocator but the default one, it returns null
// when its block is used up.
//
//   void* block = zyn::GameHeap().Alloc(0x140000, zyn::kMemMisc);
//   auto* heap = new zyn::ThreadSafeMemHeapAllocator(block, 0x140000, 16, "ThreadSafeMemHeapAllocator");
//   void* item = heap->Alloc(256, zyn::kMemMisc);    // from any thread; null when full

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemBlockHeap.h"
#include "platform/memory/HeapLock.h"

namespace zyn {

class ThreadSafeMemHeapAllocator : public GameHeapAllocator {
 public:
  /// Manages [block, block + size); `alignment` 0 means 16.
  ThreadSafeMemHeapAllocator(void* block, uint32_t size, uint32_t alignment, const char* name);

  void* Alloc(size_t size, MemCategory category) override;
  void Free(void* block) override;
  bool IsEmpty() const override;
  void* TryAlloc(size_t size, MemCategory category) override;
  void* AllocAligned(size_t alignment, size_t size, MemCategory category) override;
  void* Realloc(void* block, size_t size) override;

 private:
  MemBlockHeap heap_;
  // Taken once per operation (the heap allocator's own paths never re-enter it).
  mutable platform::SpinningLock outerLock_;
};

}  // namespace zyn
