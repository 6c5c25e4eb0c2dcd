#include "bfx/runtime/boxtree/BoxTreeQueries.h"

#include <cassert>

#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
BoxTreeSphereQuery::BoxTreeSphereQuery(const BoxTree& tree, const Vec3& point, float radius)
    : point_(point), radius_(radius) {
  if (tree.GetRoot() == nullptr) {
    done_ = true;
    return;
  }
  Push(tree.GetRoot());
  Next();
}

void BoxTreeSphereQuery::Push(const BoxTreeNode* node) {
  // A walk holds one pending node per level above the popped one and its two children; the
  // build's median splits keep a tree of 2^31 items within 32 levels.
  assert(top_ < kStackEntries);
  stack_[top_++] = node;
}

void BoxTreeSphereQuery::Next() {
  while (top_ > 0) {
    const BoxTreeNode* node = stack_[--top_];
    if (node->IsLeaf()) {
      current_ = node;
      return;
    }
    const int32_t axis = node->SplitAxis();
    const float at = ComponentOnAxis(point_, axis);
    // Only the split axis is tested; the right child, pushed last, is visited first.
    if (radius_ > at - ComponentOnAxis(node->left->box.max, axis)) Push(node->left);
    if (radius_ > ComponentOnAxis(node->right->box.min, axis) - at) Push(node->right);
  }
  current_ = nullptr;
  done_ = true;
}

BoxTreeNearestQuery::BoxTreeNearestQuery(const BoxTree& tree, const Vec3& point, float limit)
    : point_(point), heap_(kCategorySystem), limit_(limit) {
  heap_.Reserve(kReservedEntries);
  const BoxTreeNode* root = tree.GetRoot();
  if (root == nullptr) {
    done_ = true;
    return;
  }
  const float distance = PointBoxDistance(root->box, point_);
  if (!(distance <= limit_)) {
    done_ = true;
    return;
  }
  heap_.Push(const_cast<BoxTreeNode*>(root), distance);
  Next();
}

void BoxTreeNearestQuery::Next() {
  while (!heap_.IsEmpty()) {
    const auto* node = static_cast<const BoxTreeNode*>(heap_.Pop().item);
    // The limit may have been lowered since the node was pushed.
    if (PointBoxDistance(node->box, point_) > limit_) continue;
    if (node->IsLeaf()) {
      current_ = node;
      return;
    }
    const float left = PointBoxDistance(node->left->box, point_);
    if (left <= limit_) heap_.Push(node->left, left);
    const float right = PointBoxDistance(node->right->box, point_);
    if (right < limit_) heap_.Push(node->right, right);
  }
  current_ = nullptr;
  done_ = true;
}

}  // namespace bfx
