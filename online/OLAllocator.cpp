/*
 * Passes allocation, resizing and release straight through to the game heap and ignores the tags,
 * so the class holds no state.
 */
#include "online/OLAllocator.h"

#include "engine/core/memory/MemorySystem.h"

namespace zyn {

void* OLAllocator::Allocate(uint32_t size, const char* /*tag*/) { return GameHeap().Alloc(size, kMemMisc); }

void* OLAllocator::Reallocate(void* block, uint32_t size, const char* /*tag*/) {
  return GameHeap().Realloc(block, size);
}

void OLAllocator::Free(void* block) { GameHeap().Free(block); }

}  // namespace zyn
