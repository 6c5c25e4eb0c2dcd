#include "engine/core/memory/MemoryPoison.h"

#if defined(VALLORN_ASAN)
#include <sanitizer/asan_interface.h>

namespace zyn {

void PoisonMemory(const void* address, size_t bytes) { ASAN_POISON_MEMORY_REGION(address, bytes); }

void UnpoisonMemory(const void* address, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(address, bytes); }

}  // namespace zyn
#endif
