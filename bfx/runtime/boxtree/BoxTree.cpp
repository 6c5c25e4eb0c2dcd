#include "bfx/runtime/boxtree/BoxTree.h"

#include <algorithm>
#include <cstring>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {
namespace {

/// The float's place in IEEE total order: boxes from loaded data may hold NaNs, which plain
/// comparisons leave unordered, and a sort needs every key ordered.
uint32_t OrderKey(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

/// Min <= box.min and max >= box.max on every axis.
bool HoldsBox(const Box& outer, const Box& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
         outer.max.x >= inner.max.x && outer.max.y >= inner.max.y && outer.max.z >= inner.max.z;
}

/// A run of item pointers still to be placed under `node`.
struct BuildWork {
  BoxTreeItem** items;
  int32_t count;
  BoxTreeNode* node;
};

}  // namespace

BoxTree::BoxTree() : pool_(sizeof(BoxTreeNode), kCategorySystem) {}

BoxTreeNode* BoxTree::TakeNode(BoxTreeNode* parent) {
  auto* node = static_cast<BoxTreeNode*>(pool_.Take());
  *node = BoxTreeNode{};
  node->parent = parent;
  return node;
}

void BoxTree::Build(BoxTreeItem* items, int32_t count) {
  pool_.FreeAll();
  root_ = nullptr;
  if (count <= 0) return;

  auto** order = static_cast<BoxTreeItem**>(AllocFromSystem(sizeof(BoxTreeItem*) * count, kCategorySystem));
  for (int32_t i = 0; i < count; ++i) order[i] = &items[i];
  root_ = TakeNode(nullptr);
  Array<BuildWork> work(kCategorySystem);
  work.Push({order, count, root_});
  while (work.Count() > 0) {
    const BuildWork next = work[work.Count() - 1];
    work.PopBack();
    BoxTreeNode* node = next.node;
    if (next.count == 1) {
      BoxTreeItem* item = next.items[0];
      node->flags = BoxTreeNode::kLeafFlags;
      node->user = item->user;
      node->right = nullptr;
      node->box = item->box;
      item->leaf = node;
      continue;
    }
    Box box = kEmptyBox;
    for (int32_t i = 0; i < next.count; ++i) box = BoxUnion(box, next.items[i]->box);
    const int32_t axis = BoxLongestAxis(box);
    // Equal minima keep the caller's order, so a build is the same wherever it runs.
    std::sort(next.items, next.items + next.count, [axis](const BoxTreeItem* a, const BoxTreeItem* b) {
      const uint32_t ka = OrderKey(ComponentOnAxis(a->box.min, axis));
      const uint32_t kb = OrderKey(ComponentOnAxis(b->box.min, axis));
      return ka < kb || (ka == kb && a < b);
    });
    node->flags = static_cast<uint32_t>(axis) * 2;
    node->left = TakeNode(node);
    node->right = TakeNode(node);
    node->box = box;
    const int32_t half = next.count / 2;
    work.Push({next.items + half, next.count - half, node->right});
    work.Push({next.items, half, node->left});  // the left half is placed next
  }
  work.ClearAndFree();
  FreeToSystem(order);
}

void BoxTree::Refit(BoxTreeNode* node, const Box& box) {
  for (; node != nullptr && !HoldsBox(node->box, box); node = node->parent) node->box = BoxUnion(node->box, box);
}

Box BoxTree::Bounds() const { return root_ != nullptr ? root_->box : kEmptyBox; }

}  // namespace bfx
