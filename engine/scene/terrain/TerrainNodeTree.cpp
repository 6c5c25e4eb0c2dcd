#include "engine/scene/terrain/TerrainNodeTree.h"

#include <cstdint>

namespace zyn {

uint32_t CheckTerrainNodeTree(const TerrainNode* nodes, uint32_t count) {
  if (nodes == nullptr || count == 0 || reinterpret_cast<uintptr_t>(nodes) % alignof(TerrainNode) != 0) return 0;
  const uint32_t size = nodes[0].SubtreeSize();
  if (size == 0 || size > count) return 0;
  for (uint32_t i = 0; i < size; ++i) {
    const uint32_t end = i + nodes[i].SubtreeSize();
    if (end <= i || end > size) return 0;
    uint32_t child = i + 1;
    for (uint32_t c = 0; c < nodes[i].ChildCount(); ++c) {
      if (child >= end) return 0;
      const uint32_t childEnd = child + nodes[child].SubtreeSize();
      if (childEnd <= child || childEnd > end) return 0;
      child = childEnd;
    }
    if (child != end) return 0;
  }
  return size;
}

}  // namespace zyn
