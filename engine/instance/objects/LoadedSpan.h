#pragma once
// Bounds checks of loaded object data: whether `count` elements at an address read from the
// data lie inside the bytes of the section that holds them.
//
//   if (!zyn::ElementsInsideSection(rows, rowCount, section, sectionSize)) return false;

#include <cstddef>
#include <cstdint>

namespace zyn {

/// True when [at, at + count x elementSize) lies inside [section, section + size); a count
/// of 0 needs only `at` inside (or at the end of) the section.
bool SpanInsideSection(const void* at, uint64_t count, size_t elementSize, const void* section, size_t size);

/// True when a zero-terminated text starts inside the section and ends (terminator included)
/// before the section does.
bool TextInsideSection(const char* text, const void* section, size_t size);

/// SpanInsideSection for elements of T, which must also sit on T's alignment.
template <typename T>
bool ElementsInsideSection(const T* at, uint64_t count, const void* section, size_t size) {
  return reinterpret_cast<uintptr_t>(at) % alignof(T) == 0 && SpanInsideSection(at, count, sizeof(T), section, size);
}

}  // namespace zyn
