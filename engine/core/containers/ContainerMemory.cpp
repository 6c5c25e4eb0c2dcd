/*
 * Moves container blocks to and from the game heap, array sizes being checked by ContainerBytes
 * first.
 */
#include "engine/core/containers/ContainerMemory.h"

#include <cstdint>

#include "engine/core/FatalError.h"
#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

void* ContainerAlloc(size_t bytes, MemCategory category) {
  if (bytes == 0) return nullptr;
  return GameHeap().Alloc(bytes, category);
}

void ContainerFree(void* block) { GameHeap().Free(block); }

size_t ContainerBytes(size_t count, size_t elementSize) {
  // Dividing avoids a product that could wrap: with 8-byte elements, 536870911 passes and
  // 536870912 is fatal.
  if (elementSize != 0 && count > UINT32_MAX / elementSize) {
    FatalError("Container size overflow: %zu elements of %zu bytes\n", count, elementSize);
  }
  return count * elementSize;
}

}  // namespace zyn
