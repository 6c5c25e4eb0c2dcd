#pragma once
// A node of a terrain block's box hierarchy as loaded: an oriented box whose centre's
// fourth word packs the node's subtree size (16 bits, this node and all below it), its
// child count (8 bits) and its payload flag (8 bits: the node carries geometry of its own).
// A tree is one array in pre-order: a node's first child follows it, each next sibling
// follows the previous child's subtree.
//
//   for (uint32_t i = 0; i < count; ) {
//     const int answer = zyn::TerrainNode::TestAxisBlock(view, nodes[i]);  // 0, 1 or 2
//     i += answer == 0 ? nodes[i].SubtreeSize() : 1;                      // 2: take it whole
//   }

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/scene/culling/OrientedBox.h"

namespace zyn {

struct SeparatingAxisBlock;
struct Polytope;
struct PolytopeBlock;

struct alignas(16) TerrainNode {
  static constexpr size_t kSubtreeSizeOffset = 60;
  static constexpr size_t kChildCountOffset = 62;
  static constexpr size_t kPayloadOffset = 63;

  OrientedBox box;

  uint16_t SubtreeSize() const { return Read<uint16_t>(kSubtreeSizeOffset); }
  uint8_t ChildCount() const { return Read<uint8_t>(kChildCountOffset); }
  bool HasPayload() const { return Read<uint8_t>(kPayloadOffset) != 0; }
  /// Packs the three words into the centre's fourth word.
  void SetPacking(uint16_t subtreeSize, uint8_t childCount, bool payload);

  /// Against a separating-axis block: 0 apart (touching extents count as apart), 1 crossing,
  /// 2 inside every axis's bounds.
  static int TestAxisBlock(const SeparatingAxisBlock& block, const TerrainNode& node);
  static int TestAxisBlockForward(const SeparatingAxisBlock& block, const TerrainNode& node) {
    return TestAxisBlock(block, node);
  }
  /// Against a polytope block or a polytope: 0 apart (touching extents overlap), 2 inside
  /// every plane's bounds, else 1 once the node's own axes find no gap. The volume's edges
  /// are not crossed with the node's axes, so 1 may come for a node that misses.
  static int TestPolytopeBlock(const TerrainNode& node, const PolytopeBlock& block);
  static int TestPolytopeBlockForward(const TerrainNode& node, const PolytopeBlock& block) {
    return TestPolytopeBlock(node, block);
  }
  static int TestPolytope(const TerrainNode& node, const Polytope& polytope);
  static int TestPolytopeForward(const TerrainNode& node, const Polytope& polytope) { return TestPolytope(node, polytope); }

 private:
  template <typename T>
  T Read(size_t offset) const {
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(this) + offset, sizeof value);
    return value;
  }
};

// The loaded layout.
static_assert(sizeof(TerrainNode) == 64 && alignof(TerrainNode) == 16);
static_assert(offsetof(TerrainNode, box) == 0 && offsetof(OrientedBox, centre) == 48);

}  // namespace zyn
