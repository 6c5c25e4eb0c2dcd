#include "engine/instance/objects/LoadedSpan.h"

namespace zyn {

bool SpanInsideSection(const void* at, uint64_t count, size_t elementSize, const void* section, size_t size) {
  const auto begin = reinterpret_cast<uintptr_t>(section);
  const auto start = reinterpret_cast<uintptr_t>(at);
  if (start < begin || start > begin + size || elementSize == 0) return false;
  return count <= (begin + size - start) / elementSize;
}

}  // namespace zyn
