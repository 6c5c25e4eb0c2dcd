/*
 * Wires a game heap allocator to its own OSHeap member, whose address is passed before that heap
 * is constructed.
 */
#include "engine/core/memory/OSHeapAllocator.h"

#include "engine/core/memory/MemorySystem.h"

namespace zyn {

OSHeapAllocator::OSHeapAllocator(uint32_t alignment, const char* name)
    : GameHeapAllocator(name, &heap_, false),
      heap_(GetGlobals()->headerBytes, alignment == 0 ? kDefaultHeapAlignment : alignment) {}

}  // namespace zyn
