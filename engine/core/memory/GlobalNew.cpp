// Global new and delete go to the game heap, setting the memory system up on the first
// call of the process. Builds under ThreadSanitizer keep the runtime's own.
#if defined(VALLORN_REPLACE_GLOBAL_NEW)

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"

#include <new>

namespace {
// The game heap reports running out of memory itself and never returns null here.
inline void* NewBlock(size_t size) { return zyn::GameHeap().Alloc(size, zyn::kMemMisc); }
// AllocAligned takes the alignment first, the reverse of operator new. Both are size_t after the
// cast, so swapped arguments would still compile.
inline void* NewAlignedBlock(size_t size, std::align_val_t alignment) {
  return zyn::GameHeap().AllocAligned(static_cast<size_t>(alignment), size, zyn::kMemMisc);
}
// Serves plain and aligned blocks alike, as both come from the same heap. Deleting null is fine:
// Free returns at once.
inline void DeleteBlock(void* block) { zyn::GameHeap().Free(block); }
}  // namespace

// A size of 0 still yields a block of its own, because the heap raises the request to its smallest
// chunk.
void* operator new(size_t size) { return NewBlock(size); }
void* operator new[](size_t size) { return NewBlock(size); }
// TryAlloc instead of Alloc, so that exhaustion reaches the caller as null and not as a fatal
// report.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return zyn::GameHeap().TryAlloc(size, zyn::kMemMisc); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return zyn::GameHeap().TryAlloc(size, zyn::kMemMisc); }
void* operator new(size_t size, std::align_val_t alignment) { return NewAlignedBlock(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return NewAlignedBlock(size, alignment); }
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return NewAlignedBlock(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return NewAlignedBlock(size, alignment);
}

// The delete forms have to be replaced together with new: a block from the game heap must not
// reach the runtime's own delete.
void operator delete(void* block) noexcept { DeleteBlock(block); }
void operator delete[](void* block) noexcept { DeleteBlock(block); }
// The size passed in is not needed, since Free reads the chunk size from the heap.
void operator delete(void* block, size_t) noexcept { DeleteBlock(block); }
void operator delete[](void* block, size_t) noexcept { DeleteBlock(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { DeleteBlock(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { DeleteBlock(block); }
// The alignment can be ignored: Memalign splits off any leading piece, so an aligned block has an
// ordinary chunk header in front of it.
void operator delete(void* block, std::align_val_t) noexcept { DeleteBlock(block); }
void operator delete[](void* block, std::align_val_t) noexcept { DeleteBlock(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { DeleteBlock(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { DeleteBlock(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { DeleteBlock(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { DeleteBlock(block); }

#endif
