#pragma once
// Structural checks of box trees shared by the broad-phase tests.

#include <cstdint>
#include <set>
#include <vector>

#include "engine/collision/broadphase/BoundingTree.h"

namespace test {

struct TreeSummary {
  bool valid = true;
  uint32_t nodes = 0;
  uint32_t largestLeaf = 0;
  std::multiset<const zyn::BroadPhaseItem*> items;
};

inline uint32_t ChainLength(zyn::BroadPhaseItem* item) {
  uint32_t length = 0;
  for (; item != nullptr; item = item->Next()) ++length;
  return length;
}

inline bool Contains(const zyn::Aabb& outer, const zyn::Aabb& inner) {
  return outer.minimum.x <= inner.minimum.x && outer.minimum.y <= inner.minimum.y &&
         outer.minimum.z <= inner.minimum.z && inner.maximum.x <= outer.maximum.x &&
         inner.maximum.y <= outer.maximum.y && inner.maximum.z <= outer.maximum.z;
}

/// Walks the tree: every inner node has two children inside its box, every leaf's items lie
/// inside its box; `checkParents` also asks that children name their parent.
inline TreeSummary CheckTree(const zyn::BroadPhaseNode* root, bool checkParents = false) {
  TreeSummary summary;
  std::vector<const zyn::BroadPhaseNode*> stack;
  if (root != nullptr) stack.push_back(root);
  while (!stack.empty()) {
    const zyn::BroadPhaseNode* node = stack.back();
    stack.pop_back();
    ++summary.nodes;
    if (node->IsLeaf()) {
      if (node->item == nullptr) summary.valid = false;
      uint32_t length = 0;
      for (zyn::BroadPhaseItem* item = node->item; item != nullptr; item = item->Next(), ++length) {
        summary.items.insert(item);
        if (!Contains(node->box, item->box)) summary.valid = false;
      }
      if (length > summary.largestLeaf) summary.largestLeaf = length;
      continue;
    }
    if (node->childA == nullptr || node->childB == nullptr || node->item != nullptr) {
      summary.valid = false;
      continue;
    }
    for (const zyn::BroadPhaseNode* child : {node->childA, node->childB}) {
      if (!Contains(node->box, child->box)) summary.valid = false;
      if (checkParents && child->parent != node) summary.valid = false;
      stack.push_back(child);
    }
  }
  return summary;
}

}  // namespace test
