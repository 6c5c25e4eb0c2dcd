#pragma once
// The broad phase's tree over moving items: one item per leaf, nodes from a fixed pool,
// leaves inserted next to the sibling that grows the tree's volume least (with rotations on
// the way back up), removed by letting the sibling take the parent's place, or the whole
// tree rebuilt top-down around box centres.
//
//   zyn::DynamicTree tree(2 * capacity + 1);
//   BroadPhaseNode* leaf = tree.Insert(item);     // null when the pool is spent
//   tree.Remove(leaf);
//   tree.Rebuild(items, count);                   // every node back in the pool first

#include <cstdint>
#include <memory>

#include "engine/collision/broadphase/BoundingTree.h"

namespace zyn {

class DynamicTree {
 public:
  explicit DynamicTree(uint32_t nodeCapacity);

  BroadPhaseNode* Root() const { return root_; }
  /// A new leaf holding the item (its node set), placed by the cheapest-sibling search.
  BroadPhaseNode* Insert(BroadPhaseItem* item);
  /// Takes the item's leaf out of the tree and clears the item's node.
  void Remove(BroadPhaseItem* item);
  /// Forgets the tree and builds it over the items (pointers reordered); their nodes are set.
  void Rebuild(BroadPhaseItem** items, uint32_t count);
  /// Every node back in the pool, no root.
  void Clear();
  /// Moves every node's box.
  void Shift(const Vector3& delta);
  /// Nodes in use.
  uint32_t NodesInUse() const { return inUse_; }

 private:
  BroadPhaseNode* Alloc();
  void Free(BroadPhaseNode* node);
  BroadPhaseNode* FindSibling(const Aabb& box) const;
  /// Refits the ancestors from `node` up, rotating where that shrinks them; stops at the first
  /// box that does not change.
  void RefitUpwards(BroadPhaseNode* node);
  void Rotate(BroadPhaseNode* node);
  BroadPhaseNode* BuildRange(BroadPhaseItem** items, uint32_t count, BroadPhaseNode* parent);

  uint32_t capacity_;
  std::unique_ptr<BroadPhaseNode[]> nodes_;
  BroadPhaseNode* free_ = nullptr;
  BroadPhaseNode* root_ = nullptr;
  uint32_t inUse_ = 0;
};

/// The volume of a box, in double so that the whole-space box stays finite.
double BoxVolume(const Aabb& box);
/// The smallest box holding both (w lanes cleared).
Aabb UnionBox(const Aabb& a, const Aabb& b);

}  // namespace zyn
