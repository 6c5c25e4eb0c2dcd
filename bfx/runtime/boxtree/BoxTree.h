#pragma once
// A static tree of axis-aligned boxes, two children per internal node, built once over a
// caller's items by median split on the longest axis of each node's box. Nodes come from a
// block pool of the tree's own; destroying the tree frees them all. An item's box may grow
// later: Refit widens the boxes from its leaf up. The queries are in BoxTreeQueries.h.
//
//   bfx::BoxTreeItem items[] = {{areaBox, area, nullptr}, ...};
//   bfx::BoxTree tree;
//   tree.Build(items, count);            // each item learns its leaf
//   tree.Refit(items[0].leaf, grownBox);

#include <cstdint>

#include "bfx/runtime/containers/BlockPool.h"
#include "bfx/runtime/geometry/Box.h"

namespace bfx {

struct BoxTreeNode {
  /// Leaves: bits 0-2 all set and bit 3 clear. Internal nodes: bit 0 clear and bits 1-3 the
  /// split axis times two (0 x, 2 y, 4 z).
  uint32_t flags;
  union {
    BoxTreeNode* left;  // internal nodes
    void* user;         // leaves: the item's user word
  };
  BoxTreeNode* right;   // null for a leaf
  BoxTreeNode* parent;  // null at the root
  Box box;              // of the subtree, or the item's

  static constexpr uint32_t kLeafFlags = 0x7;
  static constexpr uint32_t kLowFlagsMask = 0xF;

  bool IsLeaf() const { return (flags & kLowFlagsMask) == kLeafFlags; }
  /// The split axis of an internal node (0 x, 1 y, 2 z).
  int32_t SplitAxis() const { return static_cast<int32_t>((flags & kLowFlagsMask) >> 1); }
};

/// One item to build over, in an array the caller owns.
struct BoxTreeItem {
  Box box;
  void* user;         // the caller's item, such as an area
  BoxTreeNode* leaf;  // written by the build: the leaf that holds this item
};

class BoxTree {
 public:
  /// Nodes per pool block.
  static constexpr int32_t kNodesPerBlock = BlockPool::kElementsPerBlock;

  BoxTree();
  BoxTree(const BoxTree&) = delete;
  BoxTree& operator=(const BoxTree&) = delete;

  /// Builds the tree over `count` items, replacing any earlier tree; each item's leaf is set.
  /// Zero items leave the tree empty.
  void Build(BoxTreeItem* items, int32_t count);
  /// From `node` up through its parents, widens each box to hold `box`, stopping at the first
  /// that already holds it.
  static void Refit(BoxTreeNode* node, const Box& box);
  /// The root's box; the empty box for an empty tree.
  Box Bounds() const;

  const BoxTreeNode* GetRoot() const { return root_; }
  const BlockPool& GetPool() const { return pool_; }

 private:
  BoxTreeNode* TakeNode(BoxTreeNode* parent);

  BoxTreeNode* root_ = nullptr;
  BlockPool pool_;
};

}  // namespace bfx
