/*
 * Checks a loaded node tree and its boxes in one pass, so that later walks can step by subtree
 * size without bounds checks of their own.
 */
#include "engine/scene/terrain/TerrainNodeTree.h"

#include <cmath>
#include <cstdint>

namespace zyn {

namespace {

/// Coordinates past this overflow when the tests square them.
constexpr float kLargestCoordinate = 1.0e12f;
/// An axis whose squared length is below this has no direction the tests can normalise.
constexpr float kLeastAxisLengthSq = 1.0e-20f;

// A NaN fails these comparisons too, so it counts as out of bounds.
bool Bounded(const Vector4& v) {
  return std::fabs(v.x) <= kLargestCoordinate && std::fabs(v.y) <= kLargestCoordinate &&
         std::fabs(v.z) <= kLargestCoordinate;
}

}  // namespace

bool IsUsableBox(const OrientedBox& box) {
  if (!Bounded(box.centre)) return false;
  for (const Vector4& axis : box.axes) {
    if (!Bounded(axis) || !(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z >= kLeastAxisLengthSq)) return false;
  }
  return true;
}

uint32_t CheckTerrainNodeTree(const TerrainNode* nodes, uint32_t count) {
  if (nodes == nullptr || count == 0 || reinterpret_cast<uintptr_t>(nodes) % alignof(TerrainNode) != 0) return 0;
  const uint32_t size = nodes[0].SubtreeSize();
  if (size == 0 || size > count) return 0;
  for (uint32_t i = 0; i < size; ++i) {
    // An end at or before i means a zero size or a sum that wrapped past 32 bits.
    const uint32_t end = i + nodes[i].SubtreeSize();
    if (end <= i || end > size || !IsUsableBox(nodes[i].box)) return 0;
    uint32_t child = i + 1;
    // Steps from child to child by subtree size, testing the index before reading the node. For a
    // root of size 3 with two leaves, child goes 1, 2, 3 and meets end.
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
