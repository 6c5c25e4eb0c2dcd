#include "engine/scene/jobs/JobTHAllocator.h"

#include <atomic>

#include "engine/core/FatalError.h"
#include "engine/scene/jobs/ScratchAllocator.h"

namespace zyn {

void JobTHAllocator::Alloc(CullingArray* array, uint32_t elementSize, uint32_t count, uint32_t) {
  const uint32_t bytes = CullingArenaBytes(elementSize, count, arena->name);
  std::atomic_ref<unsigned char*> cursor(arena->current);
  unsigned char* const end = arena->begin + arena->size;
  // A compare-exchange rather than a blind add: a block that does not fit leaves the cursor
  // where it was, so the report shows the arena as it was. Relaxed is enough: the block's
  // bytes are written by this thread alone, and the readers meet them after the job's
  // completion barrier.
  unsigned char* taken = cursor.load(std::memory_order_relaxed);
  do {
    if (static_cast<size_t>(end - taken) < bytes) {
      FatalError("%s exhausted: %u bytes asked, %zu of %u left\n", arena->name, bytes, static_cast<size_t>(end - taken),
                 arena->size);
    }
  } while (!cursor.compare_exchange_weak(taken, taken + bytes, std::memory_order_relaxed));
  array->data = taken;
  array->capacity = count;
}

}  // namespace zyn
