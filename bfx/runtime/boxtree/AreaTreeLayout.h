#pragma once
// The area tree stored after a mesh chunk's areas, read in place: a 28-byte header (the
// tree's box in the chunk's own coordinates and the byte size of the node stream), then the
// root node. A node is a 4-byte leaf (bit 31 set; the low 31 bits the byte offset of one area
// from the start of the chunk header) or a 12-byte split node (bit 31 clear; bits 28-30 the
// axis, bits 0-27 the byte offset from this node to its far child; then the near child's
// maximum and the far child's minimum on that axis). The near child follows the split node.
//
//   const auto* header = static_cast<const bfx::AreaTreeHeader*>(treeStart);
//   const uint32_t word = bfx::ReadAreaTreeWord(bfx::AreaTreeRoot(treeStart));
//   if (bfx::IsAreaTreeLeaf(word)) area = chunk + bfx::AreaTreeLeafOffset(word);

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bfx/runtime/geometry/Box.h"

namespace bfx {

struct AreaTreeHeader {
  Box box;             // the tree's bounds in the chunk's own coordinates
  uint32_t nodeBytes;  // byte size of the node stream that follows
};
static_assert(sizeof(Box) == 24);
static_assert(sizeof(AreaTreeHeader) == 28);
static_assert(offsetof(AreaTreeHeader, nodeBytes) == 24);

struct AreaTreeSplitNode {
  uint32_t word;  // bit 31 clear, axis in bits 28-30, far-child offset in bits 0-27
  float nearMax;  // the near child's maximum on the axis
  float farMin;   // the far child's minimum on the axis
};
static_assert(sizeof(AreaTreeSplitNode) == 12);
static_assert(offsetof(AreaTreeSplitNode, nearMax) == 4);
static_assert(offsetof(AreaTreeSplitNode, farMin) == 8);

struct AreaTreeLeaf {
  uint32_t word;  // bit 31 set, the area's offset from the chunk header in bits 0-30
};
static_assert(sizeof(AreaTreeLeaf) == 4);

inline constexpr uint32_t kAreaTreeLeafBit = 0x80000000u;
inline constexpr uint32_t kAreaTreeLeafOffsetMask = 0x7FFFFFFFu;
inline constexpr uint32_t kAreaTreeAxisShift = 28;
inline constexpr uint32_t kAreaTreeAxisMask = 0x7u;
inline constexpr uint32_t kAreaTreeFarOffsetMask = 0x0FFFFFFFu;
/// Axes a split node may name: 0 x, 1 y, 2 z.
inline constexpr uint32_t kAreaTreeAxisCount = 3;

/// Entries of the explicit stack the tree walks use. A walk holds at most one pending
/// sibling per level above the node it pops, plus the two children it pushes, so a tree
/// whose leaves lie at most kAreaTreeMaxDepth levels below the root always fits.
inline constexpr int32_t kAreaTreeStackEntries = 256;
inline constexpr uint32_t kAreaTreeMaxDepth = kAreaTreeStackEntries - 1;

/// The root node: directly after the header.
inline const uint8_t* AreaTreeRoot(const void* tree) {
  return static_cast<const uint8_t*>(tree) + sizeof(AreaTreeHeader);
}
/// A node's first word (nodes lie on 4-byte boundaries, read without assuming it).
inline uint32_t ReadAreaTreeWord(const uint8_t* node) {
  uint32_t word;
  std::memcpy(&word, node, sizeof word);
  return word;
}
inline bool IsAreaTreeLeaf(uint32_t word) { return (word & kAreaTreeLeafBit) != 0; }
/// A leaf's area: its byte offset from the start of the chunk header.
inline uint32_t AreaTreeLeafOffset(uint32_t word) { return word & kAreaTreeLeafOffsetMask; }
/// A split node's axis (0 x, 1 y, 2 z in a sound tree).
inline uint32_t AreaTreeSplitAxis(uint32_t word) { return (word >> kAreaTreeAxisShift) & kAreaTreeAxisMask; }
/// A split node's byte offset to its far child.
inline uint32_t AreaTreeFarOffset(uint32_t word) { return word & kAreaTreeFarOffsetMask; }

/// The word of a leaf naming the area at `areaOffset` from the chunk header.
inline constexpr uint32_t AreaTreeLeafWord(uint32_t areaOffset) {
  return kAreaTreeLeafBit | (areaOffset & kAreaTreeLeafOffsetMask);
}
/// The word of a split node on `axis` whose far child lies `farOffset` bytes on.
inline constexpr uint32_t AreaTreeSplitWord(uint32_t axis, uint32_t farOffset) {
  return ((axis & kAreaTreeAxisMask) << kAreaTreeAxisShift) | (farOffset & kAreaTreeFarOffsetMask);
}

}  // namespace bfx
