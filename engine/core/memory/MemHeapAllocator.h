#pragma once
// A heap allocator inside a block given by its creator (MemBlockHeap); it returns null
// once the block is used up and never reports.
//
//   void* block = zyn::GameHeap().Alloc(0x100000, zyn::kMemMisc);
//   auto* pool = new zyn::MemHeapAllocator(block, 0x100000, 16, "AnimBufferHeapAllocator");
//   void* item = pool->Alloc(256, zyn::kMemMisc);
//   ...
//   delete pool;                     // the block stays the creator's
//   zyn::GameHeap().Free(block);

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemBlockHeap.h"

namespace zyn {

class MemHeapAllocator : public GameHeapAllocator {
 public:
  /// Manages [block, block + size); `alignment` 0 means 16.
  MemHeapAllocator(void* block, uint32_t size, uint32_t alignment, const char* name);

 private:
  MemBlockHeap heap_;
};

}  // namespace zyn
