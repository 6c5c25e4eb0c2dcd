/*
 * Ties a game heap allocator to its own block heap; the base receives heap_'s address before heap_
 * is constructed, so its constructor must not use it.
 */
#include "engine/core/memory/MemHeapAllocator.h"

#include "engine/core/memory/MemorySystem.h"

namespace zyn {

MemHeapAllocator::MemHeapAllocator(void* block, uint32_t size, uint32_t alignment, const char* name)
    : GameHeapAllocator(name, &heap_, false),
      heap_(block, size, GetGlobals()->headerBytes, alignment == 0 ? kDefaultHeapAlignment : alignment) {}

}  // namespace zyn
