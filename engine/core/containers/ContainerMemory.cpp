#include "engine/core/containers/ContainerMemory.h"

#include <cstdlib>

#include "engine/core/FatalError.h"

namespace zyn {

// Served by the C heap until the game heap allocator is in the tree; only this file
// changes when it arrives.
void* ContainerAlloc(size_t bytes, ContainerCategory) {
  if (bytes == 0) return nullptr;
  void* block = malloc(bytes);
  if (block == nullptr) FatalError("ERROR: Out of memory, %zu bytes for a container\n", bytes);
  return block;
}

void ContainerFree(void* block) { free(block); }

size_t ContainerBytes(size_t count, size_t elementSize) {
  if (elementSize != 0 && count > UINT32_MAX / elementSize) {
    FatalError("Container size overflow: %zu elements of %zu bytes\n", count, elementSize);
  }
  return count * elementSize;
}

}  // namespace zyn
