/*
 * Builds trees over small, known item sets and over random ones, then checks their shape: which
 * items share a leaf, how leaf items are chained, and how many nodes are written. The helpers own
 * the items and nodes as vectors, and the tree points into both, so neither may be resized while a
 * tree is read. A final test bounds the scratch memory a build job asks for.
 */
#include "engine/collision/broadphase/StaticTreeBuild.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "engine/collision/geometry/VectorOps.h"
#include "tests/engine/collision/broadphase/TreeChecks.h"

namespace zyn {
namespace {

using vec::Make;

// Item i spans maxima[i] - 1 to maxima[i] along x and is thin in y and z, so x decides the split
// when the maxima differ. Items keep their own address as owner; returning the vector keeps its
// storage, so those addresses stay good.
std::vector<BroadPhaseItem> ItemsAlongX(const std::vector<float>& maxima) {
  std::vector<BroadPhaseItem> items(maxima.size());
  for (size_t i = 0; i < maxima.size(); ++i) {
    items[i] = {};
    items[i].Init({Make(maxima[i] - 1, 0, 0), Make(maxima[i], 0.1f, 0.1f)}, &items[i], true, 0);
  }
  return items;
}

uint32_t Build(std::vector<BroadPhaseItem>& items, std::vector<BroadPhaseNode>& nodes) {
  // Sized for the largest tree of this many items before the build, which returns how many nodes
  // it wrote.
  nodes.assign(TreeNodeCount(static_cast<uint32_t>(items.size())), BroadPhaseNode{});
  std::vector<BroadPhaseItem*> pointers;
  for (BroadPhaseItem& item : items) pointers.push_back(&item);
  return BuildMedianSplit(nodes.data(), pointers.data(), static_cast<uint32_t>(pointers.size()), nullptr);
}

TEST(StaticTreeBuildTest, FourItemsMakeOneChainedLeaf) {
  std::vector<BroadPhaseItem> items = ItemsAlongX({4, 1, 3, 2});
  std::vector<BroadPhaseNode> nodes;
  EXPECT_EQ(Build(items, nodes), 1u);
  EXPECT_TRUE(nodes[0].IsLeaf());
  // The chain starts at the first item and steps by one through the array, with 0 at the end, so
  // the input order 4, 1, 3, 2 is kept.
  EXPECT_EQ(nodes[0].item, &items[0]);
  EXPECT_EQ(nodes[0].parent, nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i].chainOffset, 1) << i;
  EXPECT_EQ(items[3].chainOffset, 0);
  EXPECT_EQ(nodes[0].box.minimum.x, 0.0f);
  EXPECT_EQ(nodes[0].box.maximum.x, 4.0f);
}

// Five is one more than a leaf takes. Maxima 5, 1, 4, 2, 3 put 1 and 2 on the first side and 3, 4
// and 5 on the second; equal maxima must divide by count all the same.
TEST(StaticTreeBuildTest, FiveItemsSplitTwoAndThreeEvenWhenTheirMaximaAreEqual) {
  for (const std::vector<float>& maxima : {std::vector<float>{5, 1, 4, 2, 3}, std::vector<float>{2, 2, 2, 2, 2}}) {
    std::vector<BroadPhaseItem> items = ItemsAlongX(maxima);
    std::vector<BroadPhaseNode> nodes;
    ASSERT_EQ(Build(items, nodes), 3u);
    const BroadPhaseNode& root = nodes[0];
    EXPECT_EQ(root.childA, &nodes[1]);
    EXPECT_EQ(root.childB, &nodes[2]);
    EXPECT_EQ(root.parent, nullptr);
    EXPECT_EQ(root.item, nullptr);
    EXPECT_EQ(test::ChainLength(root.childA->item), 2u);
    EXPECT_EQ(test::ChainLength(root.childB->item), 3u);
    // Leaves record no parent.
    EXPECT_EQ(root.childA->parent, nullptr);
    EXPECT_EQ(root.childB->parent, nullptr);
    for (BroadPhaseItem* a = root.childA->item; a != nullptr; a = a->Next()) {
      for (BroadPhaseItem* b = root.childB->item; b != nullptr; b = b->Next()) {
        EXPECT_LE(a->box.maximum.x, b->box.maximum.x);
      }
    }
  }
}

TEST(StaticTreeBuildTest, RandomRangesGiveValidTreesWithinTheirNodeCount) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(-50.0f, 50.0f), size(0.1f, 4.0f);
  for (uint32_t count : {1u, 6u, 9u, 33u, 100u, 517u}) {
    std::vector<BroadPhaseItem> items(count);
    for (BroadPhaseItem& item : items) {
      item = {};
      const Vector3 low = Make(place(rng), place(rng), place(rng));
      item.Init({low, vec::Add(low, Make(size(rng), size(rng), size(rng)))}, &item, true, 0);
    }
    std::vector<BroadPhaseNode> nodes;
    const uint32_t written = Build(items, nodes);
    EXPECT_LE(written, TreeNodeCount(count));
    // Called without the parent check, since leaves here record no parent.
    const test::TreeSummary summary = test::CheckTree(&nodes[0]);
    EXPECT_TRUE(summary.valid) << count;
    EXPECT_EQ(summary.nodes, written);
    // The summary's multiset would also count an item twice if two leaves held it, so this catches
    // both loss and duplication.
    EXPECT_EQ(summary.items.size(), count);
    EXPECT_LE(summary.largestLeaf, kLeafItems);
  }
}

TEST(StaticTreeBuildTest, TheJobScratchFitsTheLargestStaticSet) {
  EXPECT_LE(StaticTreeJobScratch(10000), 128u * 1024u);
  // Each further item costs one pointer of scratch.
  EXPECT_EQ(StaticTreeJobScratch(10) - StaticTreeJobScratch(9), sizeof(BroadPhaseItem*));
}

}  // namespace
}  // namespace zyn
