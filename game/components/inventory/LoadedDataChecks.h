#pragma once
// Checks shared by the readers of the gameplay components' loaded records (weapon data,
// item definitions, inventory data): lists and single words held against the section.

#include <cstddef>
#include <cstdint>

#include "engine/instance/objects/LoadedSpan.h"

namespace zyn {

/// `count` elements at `at` lie inside [section, section + size); an empty list may hold any
/// pointer word (it is never followed).
template <typename T>
bool LoadedListFits(const T* at, uint64_t count, const void* section, size_t size) {
  return count == 0 || ElementsInsideSection(at, count, section, size);
}

/// A pointer word to a record whose size the reader does not know: null, or at least one
/// 32-bit word inside the section, on a word boundary.
inline bool LoadedWordFits(const void* at, const void* section, size_t size) {
  return at == nullptr || (reinterpret_cast<uintptr_t>(at) % alignof(uint32_t) == 0 &&
                         SpanInsideSection(at, 1, sizeof(uint32_t), section, size));
}

/// Sets `why` and answers false: the form of every refusal.
inline bool RefuseLoaded(const char** why, const char* what) {
  *why = what;
  return false;
}

}  // namespace zyn
