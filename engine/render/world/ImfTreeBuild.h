#pragma once
// Building an IMF tree's node array: the items (each record's world box and bounds) are
// inserted into a loose bounding tree whose nodes split in half along their longest side
// once they hold items and are longer than kSplitSize; empty subtrees are pruned, nodes
// that hold nothing and lead to one child are lifted away, every item gets a leaf of its
// own, the bounds are fitted bottom-up and the tree is flattened in preorder.
//
//   std::vector<zyn::IMFBuild::Item> items = ...;     // from the selected placements
//   zyn::IMFBuild::FlatTree flat;
//   if (zyn::IMFBuild::BuildTree(items, &flat)) { /* flat.nodes, flat.leafItems */ }

#include <cstdint>
#include <vector>

#include "engine/render/world/ImfRecord.h"
#include "engine/scene/culling/TerrainNode.h"

namespace zyn::IMFBuild {

/// A node longer than this on its longest side splits when a second item comes.
inline constexpr float kSplitSize = 100.0f;
/// The build descriptor's first parameter, which no step reads.
inline constexpr float kFirstParameter = 40.0f;
/// The most children one flattened node can name (its child count is 8-bit) and the most
/// nodes one tree can hold (its subtree sizes are 16-bit).
inline constexpr uint32_t kMaxChildren = 255;
inline constexpr uint32_t kMaxNodes = 65535;
/// Build nodes come in pages of this many.
inline constexpr uint32_t kPageNodes = 256;
/// The leaf flag byte of a flattened node that holds a record.
inline constexpr uint8_t kLeafFlag = 0xFF;

/// True for a flattened node that holds a record.
inline bool IsLeafNode(const TerrainNode& node) {
  return reinterpret_cast<const unsigned char*>(&node)[TerrainNode::kPayloadOffset] == kLeafFlag;
}

/// One object to place: its world box, bounds and centre, its record and the index the
/// caller knows it by.
struct Item {
  OrientedBox box;
  IMFBounds bounds;
  float centre[3];
  IMFRecord* record;
  uint32_t index;
};

/// The flattened tree: nodes in preorder (a leaf with a record has the leaf flag), and per
/// node the item of a leaf (its position in the item list) or kNoItem.
struct FlatTree {
  static constexpr uint32_t kNoItem = 0xFFFFFFFFu;
  std::vector<TerrainNode> nodes;
  std::vector<uint32_t> leafItems;
};

/// Loose containment: the item's centre is inside the node's bounds and its bounds reach
/// at most half the node's size past the node's on every side.
bool LooselyContains(const IMFBounds& node, const Item& item);
/// The tree of the items; false (flat tree empty) for no items or more than kMaxNodes nodes.
bool BuildTree(const std::vector<Item>& items, FlatTree* out);

}  // namespace zyn::IMFBuild
