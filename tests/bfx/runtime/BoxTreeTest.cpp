// The box tree: its median-split build (leaves, split axes, halves), refits, the sphere
// query's split-plane tests and the nearest query's order and limits, both against brute
// force, and its nodes' pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "bfx/runtime/boxtree/BoxTree.h"
#include "bfx/runtime/boxtree/BoxTreeQueries.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/MemoryManager.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

using bfx::Box;
using bfx::BoxTreeItem;
using bfx::BoxTreeNode;
using bfx::Vec3;

// Trees are built from arrays of items, walked with the sphere and nearest queries, and checked
// first on small hand-worked layouts, then on random boxes against a linear scan. Items tags each
// box with its position, the queries hand the tag back, and IndexOf turns it into an index again,
// so results compare as plain index lists. Build also writes each item's leaf pointer, through
// which the tests reach nodes and refit them. Memory statistics are switched on before the system
// is created, because the pool test reads live block counts from them.
class BoxTreeTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    bfx::SystemParams params;
    params.collectMemoryStats = true;
    Create(params);
  }
  // Blocks live in the system category at this moment. The system may hold blocks of its own, so
  // callers compare against an earlier reading and not against zero.
  static uint32_t SystemBlocks() { return bfx::g_system->memoryManager->GetStats(bfx::kCategorySystem).liveBlocks; }

  /// Items whose user words are their indices plus one (null stays free to mean nothing).
  static std::vector<BoxTreeItem> Items(const std::vector<Box>& boxes) {
    std::vector<BoxTreeItem> items;
    // The leaf pointer starts null and is filled in by Build, which lets a test detect an item
    // that never reached a leaf.
    for (size_t i = 0; i < boxes.size(); ++i) items.push_back({boxes[i], reinterpret_cast<void*>(i + 1), nullptr});
    return items;
  }
  static size_t IndexOf(void* user) { return reinterpret_cast<size_t>(user) - 1; }

  // Indices are kept in the order the query yields them and repeats are not removed, so callers
  // can check both the visiting order and that no leaf comes twice.
  static std::vector<size_t> SphereResults(const bfx::BoxTree& tree, const Vec3& point, float radius) {
    std::vector<size_t> found;
    for (bfx::BoxTreeSphereQuery q(tree, point, radius); !q.IsDone(); q.Next()) found.push_back(IndexOf(q.GetItem()));
    return found;
  }
  static std::vector<size_t> NearestResults(const bfx::BoxTree& tree, const Vec3& point, float limit) {
    std::vector<size_t> found;
    // The query stands on its first result as soon as it is constructed, so IsDone has to be asked
    // before the first GetItem.
    for (bfx::BoxTreeNearestQuery q(tree, point, limit); !q.IsDone(); q.Next()) found.push_back(IndexOf(q.GetItem()));
    return found;
  }

  // Scaling z makes a wide, flat scene: minima span -50 to 50 in x and y but only -10 to 10 in z,
  // and heights run from 0.03 to 1.8.
  static std::vector<Box> RandomBoxes(std::mt19937& random, int count) {
    std::uniform_real_distribution<float> place(-50.0f, 50.0f);
    std::uniform_real_distribution<float> size(0.1f, 6.0f);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
      const Vec3 min{place(random), place(random), place(random) * 0.2f};
      boxes.push_back({min, min + Vec3{size(random), size(random), size(random) * 0.3f}});
    }
    return boxes;
  }
};

/// Leaves under a node, in walk order.
void Leaves(const BoxTreeNode* node, std::vector<const BoxTreeNode*>* out) {
  if (node->IsLeaf()) {
    out->push_back(node);
    return;
  }
  // Going left before right makes the leaves of a tree split on x come out by rising minimum x,
  // which the build test relies on when it compares leaf i with 3 * i.
  Leaves(node->left, out);
  Leaves(node->right, out);
}

TEST_F(BoxTreeTest, OneItemIsASingleLeafThatBothQueriesReturn) {
  std::vector<BoxTreeItem> items = Items({{{10, 10, 0}, {11, 11, 1}}});
  bfx::BoxTree tree;
  tree.Build(items.data(), 1);
  const BoxTreeNode* root = tree.GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->IsLeaf());
  EXPECT_EQ(root->flags, BoxTreeNode::kLeafFlags);
  EXPECT_EQ(root->parent, nullptr);
  EXPECT_EQ(root->right, nullptr);
  EXPECT_EQ(items[0].leaf, root);
  // The sphere ends about 13 units short of the box. With a single leaf there is no split plane to
  // reject it, so it is still yielded, while the nearest query measures the box itself, about 14.1
  // away, and drops it at a limit of 1.
  EXPECT_EQ(SphereResults(tree, {0, 0, 0}, 1.0f), (std::vector<size_t>{0})) << "the leaf's box is not tested";
  EXPECT_EQ(NearestResults(tree, {0, 0, 0}, bfx::kMaxFloat), (std::vector<size_t>{0}));
  EXPECT_TRUE(NearestResults(tree, {0, 0, 0}, 1.0f).empty()) << "beyond the limit";
}

TEST_F(BoxTreeTest, AnEmptyTreeHasTheEmptyBoxAndQueriesFindNothing) {
  bfx::BoxTree tree;
  // Zero items is a valid build and the item pointer may then be null, since nothing is read
  // through it.
  tree.Build(nullptr, 0);
  EXPECT_EQ(tree.GetRoot(), nullptr);
  EXPECT_EQ(tree.Bounds().min.x, bfx::kMaxFloat);
  EXPECT_TRUE(SphereResults(tree, {0, 0, 0}, 100.0f).empty());
  EXPECT_TRUE(NearestResults(tree, {0, 0, 0}, bfx::kMaxFloat).empty());
}

TEST_F(BoxTreeTest, ItemsAlongXSplitOnXWithTheSmallerMinimaOnTheLeft) {
  std::vector<Box> boxes;
  // The indices are shuffled so that input order cannot pass for sorting. Their minima are all
  // distinct, which the strict comparison between the two halves below needs.
  for (int i : {7, 2, 9, 0, 4, 8, 1, 5, 3, 6, 10}) {
    boxes.push_back({{static_cast<float>(i) * 3, 0, 0}, {static_cast<float>(i) * 3 + 2, 1, 1}});
  }
  std::vector<BoxTreeItem> items = Items(boxes);
  bfx::BoxTree tree;
  tree.Build(items.data(), static_cast<int32_t>(items.size()));
  // Every internal node: split on x, the left half (count / 2) below the right half.
  std::vector<const BoxTreeNode*> pending{tree.GetRoot()};
  while (!pending.empty()) {
    const BoxTreeNode* node = pending.back();
    pending.pop_back();
    if (node->IsLeaf()) continue;
    EXPECT_EQ(node->SplitAxis(), 0);
    EXPECT_EQ(node->left->parent, node);
    EXPECT_EQ(node->right->parent, node);
    std::vector<const BoxTreeNode*> left, right;
    Leaves(node->left, &left);
    Leaves(node->right, &right);
    // Integer division gives the odd item to the right: 11 leaves split 5 and 6, and the 5 then
    // split 2 and 3.
    EXPECT_EQ(left.size(), (left.size() + right.size()) / 2);
    for (const BoxTreeNode* l : left) {
      for (const BoxTreeNode* r : right) EXPECT_LT(l->box.min.x, r->box.min.x);
    }
    pending.push_back(node->left);
    pending.push_back(node->right);
  }
  std::vector<const BoxTreeNode*> leaves;
  Leaves(tree.GetRoot(), &leaves);
  ASSERT_EQ(leaves.size(), items.size());
  for (size_t i = 0; i < leaves.size(); ++i) EXPECT_EQ(leaves[i]->box.min.x, static_cast<float>(i) * 3) << i;
  // The leaf pointer must lead to the node carrying the same user word, whatever order the build
  // sorted the items into.
  for (const BoxTreeItem& item : items) EXPECT_EQ(item.leaf->user, item.user);
  EXPECT_EQ(tree.Bounds().min, (Vec3{0, 0, 0}));
  EXPECT_EQ(tree.Bounds().max, (Vec3{32, 1, 1}));
}

TEST_F(BoxTreeTest, TheSphereQueryTestsOnlyTheSplitPlanes) {
  std::vector<BoxTreeItem> items = Items({{{0, 0, 0}, {1, 1, 1}}, {{2, 0, 0}, {3, 1, 1}}});
  bfx::BoxTree tree;
  tree.Build(items.data(), 2);
  EXPECT_EQ(SphereResults(tree, {0.5f, 0.5f, 0.5f}, 0.0f), (std::vector<size_t>{0})) << "inside the left's x range";
  EXPECT_EQ(SphereResults(tree, {2.5f, 50, 50}, 0.0f), (std::vector<size_t>{1})) << "y and z are not tested";
  // The point lies 0.5 from both the left box's end at x = 1 and the right box's start at x = 2. A
  // radius of 0.6 reaches over both gaps, and one of exactly 0.5 reaches neither because the test
  // is strict.
  EXPECT_EQ(SphereResults(tree, {1.5f, 0, 0}, 0.6f), (std::vector<size_t>{1, 0})) << "the right child first";
  EXPECT_TRUE(SphereResults(tree, {1.5f, 0, 0}, 0.5f).empty()) << "reach must exceed the gap";
}

TEST_F(BoxTreeTest, TheNearestQueryTakesALeftChildAtTheLimitButNotARightOne) {
  std::vector<BoxTreeItem> items = Items({{{0, 0, 0}, {1, 1, 1}}, {{3, 0, 0}, {4, 1, 1}}});
  bfx::BoxTree tree;
  tree.Build(items.data(), 2);
  // From x = 2 both boxes lie 1 away.
  EXPECT_EQ(NearestResults(tree, {2, 0.5f, 0.5f}, 1.0f), (std::vector<size_t>{0}));
  EXPECT_EQ(NearestResults(tree, {2, 0.5f, 0.5f}, 1.5f).size(), 2u);
  EXPECT_EQ(NearestResults(tree, {3.5f, 0.5f, 0.5f}, bfx::kMaxFloat), (std::vector<size_t>{1, 0}))
      << "the box holding the point first";
}

TEST_F(BoxTreeTest, QueriesAgreeWithBruteForce) {
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> place(-60.0f, 60.0f);
  for (int trial = 0; trial < 12; ++trial) {
    // Sizes run from 1 to 254 items in steps of 23, so the single-leaf tree is covered as well as
    // deep ones.
    const std::vector<Box> boxes = RandomBoxes(random, 1 + trial * 23);
    std::vector<BoxTreeItem> items = Items(boxes);
    bfx::BoxTree tree;
    tree.Build(items.data(), static_cast<int32_t>(items.size()));
    for (int probe = 0; probe < 20; ++probe) {
      // Points range to 60 in x and y, past the boxes' minima, so some probes start outside the
      // whole tree. The radius runs from 0 to 18.
      const Vec3 point{place(random), place(random), place(random) * 0.2f};
      const float radius = std::fabs(place(random)) * 0.3f;
      // The sphere query may yield extra candidates, never misses a box within reach, and
      // yields each leaf once.
      const std::vector<size_t> sphere = SphereResults(tree, point, radius);
      const std::set<size_t> yielded(sphere.begin(), sphere.end());
      // The set drops repeats, so equal sizes mean that no leaf was yielded twice.
      EXPECT_EQ(yielded.size(), sphere.size());
      for (size_t i = 0; i < boxes.size(); ++i) {
        // Strictly less, to match the sphere query, which does not promise a box lying exactly at
        // the radius.
        if (bfx::PointBoxDistance(boxes[i], point) < radius) {
          EXPECT_TRUE(yielded.count(i)) << trial << " " << i;
        }
      }
      // The nearest query yields exactly the boxes within the limit, by non-decreasing distance.
      const std::vector<size_t> nearest = NearestResults(tree, point, radius);
      std::vector<size_t> within;
      for (size_t i = 0; i < boxes.size(); ++i) {
        if (bfx::PointBoxDistance(boxes[i], point) <= radius) within.push_back(i);
      }
      // Membership is compared without regard to order, because boxes at equal distance, such as
      // several holding the point at distance 0, may come in any order. The loop below checks the
      // order by distance alone.
      EXPECT_TRUE(std::is_permutation(nearest.begin(), nearest.end(), within.begin(), within.end())) << trial;
      for (size_t k = 1; k < nearest.size(); ++k) {
        EXPECT_LE(bfx::PointBoxDistance(boxes[nearest[k - 1]], point), bfx::PointBoxDistance(boxes[nearest[k]], point));
      }
    }
  }
}

TEST_F(BoxTreeTest, LoweringTheLimitBetweenStepsFindsTheNearestItem) {
  std::mt19937 random(77);
  const std::vector<Box> boxes = RandomBoxes(random, 200);
  std::vector<BoxTreeItem> items = Items(boxes);
  bfx::BoxTree tree;
  tree.Build(items.data(), static_cast<int32_t>(items.size()));
  // The caller's real distance here: to the box's centre, never below the box distance.
  const auto centreDistance = [&](size_t i) {
    return bfx::Vec3Length((boxes[i].min + boxes[i].max) * 0.5f - Vec3{3, -7, 1});
  };
  size_t best = 0;
  int steps = 0;
  // Starting from the largest float means the first item always passes the comparison with the
  // limit, so best is set from a real result.
  bfx::BoxTreeNearestQuery q(tree, {3, -7, 1}, bfx::kMaxFloat);
  for (; !q.IsDone(); q.Next(), ++steps) {
    const size_t i = IndexOf(q.GetItem());
    if (centreDistance(i) < q.GetLimit()) {
      best = i;
      // A box's centre is never nearer than the box, so a subtree beyond the new limit cannot hold
      // a better centre and may be skipped. The limit has to drop before Next for that step to
      // benefit.
      q.LowerLimit(centreDistance(i));
    }
  }
  size_t expected = 0;
  for (size_t i = 1; i < boxes.size(); ++i) {
    if (centreDistance(i) < centreDistance(expected)) expected = i;
  }
  EXPECT_EQ(best, expected);
  EXPECT_LT(steps, 100) << "the lowered limit prunes the walk";
}

TEST_F(BoxTreeTest, RefitWidensFromTheLeafUpToTheFirstBoxThatHoldsIt) {
  std::vector<BoxTreeItem> items = Items({{{0, 0, 0}, {1, 1, 1}}, {{2, 0, 0}, {3, 1, 1}}, {{4, 0, 0}, {5, 1, 1}},
                                          {{6, 0, 0}, {7, 1, 1}}});
  bfx::BoxTree tree;
  tree.Build(items.data(), 4);
  BoxTreeNode* leaf = items[0].leaf;
  // Four boxes along x split two and two, so this parent covers the first pair, x from 0 to 3, and
  // the root lies directly above it.
  BoxTreeNode* parent = leaf->parent;
  const Box rootBefore = tree.Bounds();
  // Refit takes no tree: it starts at the leaf and climbs by parent pointers. It only widens, so a
  // smaller box leaves the leaf as it was.
  bfx::BoxTree::Refit(leaf, {{0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}});
  EXPECT_EQ(leaf->box.max, (Vec3{1, 1, 1})) << "inside: nothing changes";
  EXPECT_EQ(parent->box.max, (Vec3{3, 1, 1}));
  bfx::BoxTree::Refit(leaf, {{0, 0, 0}, {1.5f, 1, 1}});
  EXPECT_EQ(leaf->box.max, (Vec3{1.5f, 1, 1}));
  EXPECT_EQ(parent->box.max, (Vec3{3, 1, 1})) << "the parent already held it";
  // A minimum z of -2 lies outside the leaf, its parent and the root alike, so the widening has to
  // climb all the way up. Only that side moves; the root's maximum stays put.
  bfx::BoxTree::Refit(leaf, {{0, 0, -2}, {1, 1, 1}});
  EXPECT_EQ(leaf->box.min.z, -2.0f);
  EXPECT_EQ(parent->box.min.z, -2.0f);
  EXPECT_EQ(tree.Bounds().min.z, -2.0f);
  EXPECT_EQ(tree.Bounds().max, rootBefore.max);
}

TEST_F(BoxTreeTest, NodesComeFromTheTreesPoolAndGoWithIt) {
  // Read before the inner scope opens, so that the last check, made after the tree is destroyed,
  // shows whether each of its blocks was returned.
  const uint32_t before = SystemBlocks();
  {
    std::mt19937 random(3);
    std::vector<BoxTreeItem> items = Items(RandomBoxes(random, 120));
    bfx::BoxTree tree;
    tree.Build(items.data(), 120);
    // A tree of n leaves has n - 1 internal nodes: 120 + 119 = 239 nodes need three blocks, and
    // the later build of 10 items needs 19 nodes and so one block.
    EXPECT_EQ(tree.GetPool().GetBlockCount(), 3) << "239 nodes, a hundred a block";
    EXPECT_EQ(SystemBlocks(), before + 3) << "the build's own storage is gone";
    tree.Build(items.data(), 10);
    EXPECT_EQ(tree.GetPool().GetBlockCount(), 1) << "a new build replaces the old tree";
  }
  EXPECT_EQ(SystemBlocks(), before);
}

TEST_F(BoxTreeTest, BoxesWithoutOrderStillBuildATreeOfEveryItem) {
  const float nan = std::nanf("");
  std::vector<Box> boxes;
  for (int i = 0; i < 40; ++i) {
    // Every third box, 14 of the 40, gets NaN for both x bounds. Comparisons with NaN are false,
    // so the minima have no consistent order, and the build must still finish and place every item
    // in a leaf.
    const float x = i % 3 == 0 ? nan : static_cast<float>(i);
    boxes.push_back({{x, 0, 0}, {x + 1, 1, 1}});
  }
  std::vector<BoxTreeItem> items = Items(boxes);
  bfx::BoxTree tree;
  tree.Build(items.data(), 40);
  std::vector<const BoxTreeNode*> leaves;
  Leaves(tree.GetRoot(), &leaves);
  EXPECT_EQ(leaves.size(), 40u);
  for (const BoxTreeItem& item : items) EXPECT_NE(item.leaf, nullptr);
}

}  // namespace
