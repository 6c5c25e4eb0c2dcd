/*
 * Compares addresses as integers, so a pointer taken from loaded data is judged before it is read
 * through.
 */
#include "engine/instance/objects/LoadedSpan.h"

#include <cstring>

namespace zyn {

bool SpanInsideSection(const void* at, uint64_t count, size_t elementSize, const void* section, size_t size) {
  const auto begin = reinterpret_cast<uintptr_t>(section);
  const auto start = reinterpret_cast<uintptr_t>(at);
  if (start < begin || start > begin + size || elementSize == 0) return false;
  // Dividing the room avoids an overflow of count times elementSize: 10 bytes left hold 2 elements
  // of 4 bytes, so a count of 3 fails.
  return count <= (begin + size - start) / elementSize;
}

bool TextInsideSection(const char* text, const void* section, size_t size) {
  if (!SpanInsideSection(text, 0, 1, section, size)) return false;
  const size_t room = reinterpret_cast<uintptr_t>(section) + size - reinterpret_cast<uintptr_t>(text);
  return std::memchr(text, 0, room) != nullptr;
}

}  // namespace zyn
