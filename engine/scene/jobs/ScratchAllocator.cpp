/*
 * Hands out consecutive pieces of one block by advancing a byte cursor, with sizes rounded by a
 * helper that the shared arena allocator also uses.
 */
#include "engine/scene/jobs/ScratchAllocator.h"

#include "engine/core/FatalError.h"

namespace zyn {

uint32_t CullingArenaBytes(uint32_t elementSize, uint32_t count, const char* arenaName) {
  // Multiplied in 64 bits so the product cannot wrap before the range check. Three elements of 12
  // bytes give 36, rounded up to 48.
  const uint64_t bytes = (static_cast<uint64_t>(elementSize) * count + (kCullingArenaStep - 1)) & ~uint64_t{kCullingArenaStep - 1};
  if (bytes > UINT32_MAX) FatalError("%s: %u elements of %u bytes do not fit an arena\n", arenaName, count, elementSize);
  return static_cast<uint32_t>(bytes);
}

void ScratchAllocator::Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t) {
  const uint32_t bytes = CullingArenaBytes(elementSize, count, name);
  // Comparing with the remainder avoids the overflow that used + bytes could have; it relies on
  // used never exceeding size.
  if (bytes > size - used) {
    FatalError("%s exhausted: %u bytes asked, %u of %u left\n", name, bytes, size - used, size);
  }
  array->data = base + used;
  array->capacity = count;
  used += bytes;
}

}  // namespace zyn
