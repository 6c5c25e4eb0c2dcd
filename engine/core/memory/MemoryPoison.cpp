/*
 * Forwards to AddressSanitizer's region interface in sanitizer builds; elsewhere the header's
 * inline versions serve.
 */
#include "engine/core/memory/MemoryPoison.h"

#if defined(VALLORN_ASAN)
#include <sanitizer/asan_interface.h>

namespace zyn {

void PoisonMemory(const void* address, size_t bytes) { ASAN_POISON_MEMORY_REGION(address, bytes); }

void UnpoisonMemory(const void* address, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(address, bytes); }

size_t UnpoisonedBytes(const void* address, size_t bytes) {
  // Yields the first poisoned address or null: a mark 40 bytes into a 100-byte range gives 40, no
  // mark gives 100.
  const void* first = __asan_region_is_poisoned(const_cast<void*>(address), bytes);
  return first == nullptr ? bytes : static_cast<size_t>(static_cast<const char*>(first) - static_cast<const char*>(address));
}

}  // namespace zyn
#endif
