#pragma once
// A heap allocator over its own 512 MiB of reserved address space (OSHeap). The memory
// system makes one at start-up, the "Default Heap Allocator" behind global new.
//
//   zyn::OSHeapAllocator heap(0, "ToolHeap");     // 0: alignment 16
//   void* block = heap.Alloc(64, zyn::kMemMisc);

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/OSHeap.h"

namespace zyn {

class OSHeapAllocator : public GameHeapAllocator {
 public:
  /// Reserves the heap's address space; `alignment` 0 means 16.
  OSHeapAllocator(uint32_t alignment, const char* name);

 private:
  OSHeap heap_;
};

}  // namespace zyn
