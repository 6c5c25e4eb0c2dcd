/*
 * Builds level trees from placements set along the x axis and checks the node order, the folded
 * distances and the weights for a camera on the same axis. A test adds placements whose parents
 * are placement indices, builds the tree over all or some of them, and then computes one weight
 * per node. Weights are indexed by node, so a test maps a placement to its node first wherever the
 * two orders can differ. The camera's distance to a placement is simply the difference of their x
 * values, which keeps the expected fades easy to work out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/models/LodFactor.h"
#include "engine/render/world/ImfLodTree.h"

namespace zyn {
namespace {

// Placements with level descriptions only: the level tree reads no record.
class ImfLodTreeTest : public testing::Test {
 protected:
  // LodFactor is a global. It is pinned to 1 here and put back afterwards, so the expected weights
  // do not depend on an earlier test and later tests are not disturbed.
  ImfLodTreeTest() : factor_(LodFactor) { LodFactor = 1.0f; }
  ~ImfLodTreeTest() override { LodFactor = factor_; }

  // The parent is an index into placements_ and may name a placement that is added later. It
  // replaces whatever parent the given level carries. The returned index is what NodeOfPlacement
  // takes.
  uint32_t Add(float x, int32_t parent, IMFLevelDesc level = {}) {
    IMFPlacement& placement = placements_.emplace_back();
    placement.world.SetIdentity();
    placement.world.SetTranslation({x, 0.0f, 0.0f, 1.0f});
    level.parent = parent;
    placement.level = level;
    return static_cast<uint32_t>(placements_.size() - 1);
  }
  std::unique_ptr<IMFLodTree> BuildAll() {
    std::vector<uint32_t> all(placements_.size());
    for (uint32_t i = 0; i < all.size(); ++i) all[i] = i;
    return IMFLodTree::Build(placements_.data(), static_cast<uint32_t>(placements_.size()), all.data(),
                             static_cast<uint32_t>(all.size()));
  }
  std::vector<float> Weights(const IMFLodTree& tree, float cameraX) {
    // The fill value is no valid weight, so a node that ComputeWeights skipped shows up in a
    // comparison.
    std::vector<float> weights(tree.GetCount(), -99.0f);
    tree.ComputeWeights({cameraX, 0.0f, 0.0f, 0.0f}, 1.0f, weights.data());
    return weights;
  }
  /// A parent with two thresholds: level 0 until 100 (fading 50..100), level 1 until 300.
  static IMFLevelDesc Parent(float maxDistance = 1000.0f) {
    IMFLevelDesc level;
    level.thresholdMask = 0b101;  // pairs 0 and 2
    level.thresholds[0][0] = 50.0f;
    level.thresholds[0][1] = 100.0f;
    level.thresholds[1][0] = 7.0f;  // not selected
    level.thresholds[1][1] = 8.0f;
    level.thresholds[2][0] = 200.0f;
    level.thresholds[2][1] = 300.0f;
    level.maxDistance = maxDistance;
    return level;
  }
  static IMFLevelDesc Shown(int8_t first, int8_t last) {
    IMFLevelDesc level;
    level.firstLevel = first;
    level.lastLevel = last;
    return level;
  }

  std::vector<IMFPlacement> placements_;
  float factor_;
};

// Placements 0 and 3 hang under 2, and 1 stands alone. The parent's subtree therefore counts 3
// nodes, and placement 0 comes directly after its parent although it was listed first.
TEST_F(ImfLodTreeTest, NodesFollowTheirParentsInPreorder) {
  const uint32_t child = Add(0.0f, 2);  // listed before its parent
  Add(500.0f, IMFLevelDesc::kNoParent);
  const uint32_t parent = Add(0.0f, IMFLevelDesc::kNoParent, Parent());
  Add(0.0f, 2);
  auto tree = BuildAll();
  ASSERT_EQ(tree->GetCount(), 4u);
  const int32_t parentNode = tree->NodeOfPlacement(parent);
  const int32_t childNode = tree->NodeOfPlacement(child);
  EXPECT_EQ(tree->GetNode(parentNode).subtreeSize, 3);
  EXPECT_EQ(childNode, parentNode + 1);
  EXPECT_EQ(tree->GetNode(childNode).parentOffset, -1);
  EXPECT_EQ(tree->GetNode(parentNode).thresholdCount, 2u);
  // The unselected middle pair is dropped and the chosen ones close up, so threshold 1 is the pair
  // 200..300, with an inverse of 1 / (300 - 200) = 0.01.
  EXPECT_FLOAT_EQ(tree->GetNode(parentNode).thresholds[1].start, 200.0f);
  EXPECT_FLOAT_EQ(tree->GetNode(parentNode).thresholds[1].inverse, 0.01f);
  // A negative last level is the first one.
  EXPECT_EQ(tree->GetNode(childNode).lastLevel, tree->GetNode(childNode).firstLevel);
  // An index past the placements gets the no-node answer.
  EXPECT_EQ(tree->NodeOfPlacement(99), IMFLodTree::kNoNode);
}

TEST_F(ImfLodTreeTest, ChildrenFadeAcrossTheirParentsThresholds) {
  struct Case {
    const char* name;
    float camera;  // the parent's distance
    float nearChild;  // shown at level 0 only
    float farChild;   // shown from level 1 on (fades in at level 0)
  };
  // At 62.5 the first fade, 50..100, is (62.5 - 50) / 50 = 0.25 through. The child coming in gets
  // 0.25, and the one going out gets its remaining 0.75 with a negative sign, which tells the two
  // directions apart. At 400 the level is past both thresholds, where neither child is shown.
  const Case cases[] = {
      {"near: level 0, no fraction", 10.0f, 1.0f, 0.0f},
      {"a quarter into the first fade", 62.5f, -0.75f, 0.25f},
      {"through the first fade", 100.0f, -1.0f + 1.0f, 1.0f},
      {"level 1", 150.0f, 0.0f, 1.0f},
      {"beyond both thresholds", 400.0f, 0.0f, 0.0f},
  };
  Add(0.0f, IMFLevelDesc::kNoParent, Parent());
  Add(0.0f, 0, Shown(0, 0));
  Add(0.0f, 0, Shown(1, 1));
  auto tree = BuildAll();
  for (const Case& c : cases) {
    const std::vector<float> weights = Weights(*tree, c.camera);
    EXPECT_FLOAT_EQ(weights[0], 1.0f) << c.name;
    EXPECT_FLOAT_EQ(weights[1], c.nearChild) << c.name;
    EXPECT_FLOAT_EQ(weights[2], c.farChild) << c.name;
  }
}

// The top node's limit of 300 decides for everything below it: at 350 the middle node is still
// within its own limit of 1000 and its child is shown at levels 0 to 3, yet both get 0.
TEST_F(ImfLodTreeTest, BeyondTheMaximumDistanceTheWholeSubtreeIsZero) {
  Add(0.0f, IMFLevelDesc::kNoParent, Parent(300.0f));
  Add(0.0f, 0, Parent());
  Add(0.0f, 1, Shown(0, 3));
  Add(5000.0f, IMFLevelDesc::kNoParent);
  auto tree = BuildAll();
  const std::vector<float> weights = Weights(*tree, 350.0f);
  EXPECT_EQ(weights[0], 0.0f);
  EXPECT_EQ(weights[1], 0.0f);
  EXPECT_EQ(weights[2], 0.0f);
  EXPECT_EQ(weights[3], 1.0f);  // a lone node has no distance test
}

TEST_F(ImfLodTreeTest, ChainsMultiplyDistancesAndFoldOffsets) {
  IMFLevelDesc top = Parent();
  top.multiplier = 2.0f;
  top.offset = 10.0f;
  IMFLevelDesc middle = Parent();
  middle.multiplier = 3.0f;
  middle.offset = 1.0f;
  Add(0.0f, IMFLevelDesc::kNoParent, top);
  Add(0.0f, 0, middle);
  auto tree = BuildAll();
  // A child's scale is applied first and its parent's after it: 2 x (3d + 1) + 10 = 6d + 12, hence
  // the multiplier 6 and the offset 12.
  EXPECT_FLOAT_EQ(tree->GetNode(1).multiplier, 6.0f);
  EXPECT_FLOAT_EQ(tree->GetNode(1).offset, 1.0f * 2.0f + 10.0f);
  // The scaled distance picks the level: 20 units away reads 20 x 2 + 10 = 50 for the top.
  Add(0.0f, 0, Shown(0, 0));
  // The tree has to be built again to take in the placement just added.
  tree = BuildAll();
  EXPECT_FLOAT_EQ(Weights(*tree, 20.0f)[tree->NodeOfPlacement(2)], 1.0f);
  // 30 x 2 + 10 = 70 lies (70 - 50) / 50 = 0.4 into the first fade, so the child on its way out
  // keeps -(1 - 0.4) = -0.6.
  EXPECT_FLOAT_EQ(Weights(*tree, 30.0f)[tree->NodeOfPlacement(2)], -0.6f);
}

// Placements 0 and 1 name each other as parent. Neither can be reached from a top node, so they
// are left out and the build still ends.
TEST_F(ImfLodTreeTest, AParentLoopAndAnEmptySelectionBuildNothingBroken) {
  Add(0.0f, 1);
  Add(0.0f, 0);
  Add(0.0f, IMFLevelDesc::kNoParent);
  auto tree = BuildAll();
  // The loop has no top node: only the lone object is placed.
  EXPECT_EQ(tree->GetCount(), 1u);
  EXPECT_EQ(tree->NodeOfPlacement(0), IMFLodTree::kNoNode);
  EXPECT_EQ(IMFLodTree::Build(placements_.data(), 3, nullptr, 0), nullptr);
}

TEST_F(ImfLodTreeTest, SparseAndDenseSelectionsBuildTheSameTree) {
  // Forms groups of four in which every fourth placement is the parent of the next three. Parents
  // are named by placement index, so the sparse build has to turn 8 into node 0.
  for (int i = 0; i < 40; ++i) Add(static_cast<float>(i), i % 4 == 0 ? IMFLevelDesc::kNoParent : (i / 4) * 4);
  const uint32_t sparse[] = {8, 9, 10, 11};  // under a quarter of 40
  auto small = IMFLodTree::Build(placements_.data(), 40, sparse, 4);
  ASSERT_EQ(small->GetCount(), 4u);
  EXPECT_EQ(small->GetNode(0).subtreeSize, 4);
  std::vector<uint32_t> dense;
  // Twenty of forty lies above the quarter and covers five whole groups, so the group of placement
  // 8 must have the same size as in the sparse tree.
  for (uint32_t i = 0; i < 20; ++i) dense.push_back(i);
  auto big = IMFLodTree::Build(placements_.data(), 40, dense.data(), 20);
  ASSERT_EQ(big->GetCount(), 20u);
  EXPECT_EQ(big->GetNode(big->NodeOfPlacement(8)).subtreeSize, 4);
}

}  // namespace
}  // namespace zyn
