#include "engine/collision/broadphase/DynamicTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/collision/geometry/VectorOps.h"

namespace dynamic_tree {
namespace {

using zyn::vec::Make;

int Depth(const zyn::BroadPhaseNode* node) {
  if (node == nullptr || node->IsLeaf()) return 0;
  return 1 + std::max(Depth(node->childA), Depth(node->childB));
}

int Leaves(const zyn::BroadPhaseNode* node) {
  if (node == nullptr) return 0;
  if (node->IsLeaf()) return 1;
  return Leaves(node->childA) + Leaves(node->childB);
}

TEST(DynamicTreeTest, ARebuildSplitsOffABoxThatStretchesTheSetAndStaysShallow) {
  // A ground box 400 wide and 20 deep under a 16 x 16 layer of 4-unit boxes resting on it:
  // once the layer's sides are split apart, every split along the height leaves the ground
  // box alone on its side. Passing those splits over peeled one box a level, a list 200
  // deep.
  constexpr int kSide = 16;
  constexpr int kCount = kSide * kSide + 1;
  std::vector<zyn::BroadPhaseItem> items(kCount);
  items[0].box = {Make(-200, -200, -20), Make(200, 200, 0)};
  for (int i = 1; i < kCount; ++i) {
    const float x = 5.0f * static_cast<float>((i - 1) % kSide), y = 5.0f * static_cast<float>((i - 1) / kSide);
    items[i].box = {Make(x, y, 0), Make(x + 4, y + 4, 4)};
  }
  std::vector<zyn::BroadPhaseItem*> order;
  for (zyn::BroadPhaseItem& item : items) {
    item.owner = &item;
    order.push_back(&item);
  }
  zyn::DynamicTree tree(2 * kCount + 1);
  tree.Rebuild(order.data(), kCount);
  EXPECT_EQ(Leaves(tree.Root()), kCount);
  EXPECT_LE(Depth(tree.Root()), 16);
  for (const zyn::BroadPhaseItem& item : items) {
    ASSERT_NE(item.node, nullptr);
    EXPECT_EQ(item.node->item, &item);
  }
}

}  // namespace
}  // namespace dynamic_tree
