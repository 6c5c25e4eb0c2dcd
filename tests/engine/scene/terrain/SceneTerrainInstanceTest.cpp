// Terrain instances in cells: placement with and without a transform, node trees checked
// and cut into blocks, lights marking the nodes their volumes reach, the 64-light limit,
// unlinking with the last light's bit moving in, and trees too large or malformed to cut.

#include "engine/scene/terrain/SceneTerrainInstance.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/terrain/TerrainNodeTree.h"
#include "tests/engine/scene/FakeSceneContents.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"

namespace {

using terrain_test::Tree;
using zyn::SceneCell;
using zyn::SceneCellGroup;
using zyn::SceneLight;
using zyn::SceneTerrainInstance;
using zyn::TerrainNode;
using zyn::TerrainNodeBlock;

/// A two-level binary tree below the root: 15 nodes, leaves 16 wide along x. Node 3 is the
/// first leaf, [-64, -48].
std::vector<TerrainNode> SmallTree() { return Tree({2, 2, 2}); }
// The levels hold 1 + 2 + 4 + 8 nodes in preorder: a first child directly follows its parent, and
// adding a node's subtree size gives its next sibling. Node 1 spans seven nodes, so the root's
// second child is node 8.
constexpr uint32_t kSmallNodes = 15;
/// The nodes on the way from the root to the first leaf.
constexpr uint32_t kFirstLeafPath[] = {0, 1, 2, 3};

class SceneTerrainInstanceTest : public ::testing::Test {
 protected:
  SceneCell* Global() { return scene.GetCellGroup(SceneCellGroup::kGlobalGroup)->GetCell(0); }
  SceneCellGroup* GlobalGroup() { return scene.GetCellGroup(SceneCellGroup::kGlobalGroup); }
  // The default arguments give a plain instance at the group's origin that accepts lights. A test
  // passes a first word to set entry flags such as kIgnoresLights, or a transform to have the
  // record marked as placed.
  SceneTerrainInstance& Place(std::vector<TerrainNode> tree, uint32_t firstWord = 0,
                              const zyn::ScenePlacementTransform* transform = nullptr) {
    return Global()->AddPlacement(terrains.Add(std::move(tree), firstWord), transform, GlobalGroup());
  }
  /// The nodes whose mask holds the bit.
  static std::vector<uint32_t> Marked(const SceneTerrainInstance& record, uint32_t bit) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < record.masks.size(); ++i) {
      // The shift binds tighter than the mask, so a node mask of 2 asked for bit 1 gives 2 >> 1 &
      // 1 = 1. The bit must stay below 64, the width of a mask.
      if ((record.masks[i] >> bit & 1u) != 0) out.push_back(i);
    }
    return out;
  }

  // Members are destroyed in reverse order, so the scene goes first and the trees and lights last.
  // The scene's records hold plain pointers to both, so declaring the scene above them would leave
  // it pointing at freed objects during teardown.
  terrain_test::Terrains terrains;
  terrain_test::Lights lights;
  scene_test::FakeContents contents;
  // The fake contents stay installed for as long as this member lives. It comes before the scene
  // so that cells can ask for their lights from the first placement until the scene is gone.
  zyn::ScopedService<zyn::SceneContents> useContents{zyn::SceneContentsSlot(), contents};
  zyn::NullRenderDevice device;
  zyn::Scene scene{&device};
};

TEST_F(SceneTerrainInstanceTest, ASmallTreeIsOneBlockWithNoAncestorsAndClearedMasks) {
  SceneTerrainInstance& record = Place(SmallTree());
  EXPECT_NE(record.renderInstance, nullptr) << "the device makes the render instance";
  EXPECT_EQ(record.nodeCount, kSmallNodes);
  // There is one 64-bit mask per node and one bit per linked light, so a record without lights has
  // as many zeros as nodes.
  EXPECT_EQ(record.masks, std::vector<uint64_t>(kSmallNodes, 0));
  ASSERT_EQ(record.blocks.size(), 1u);
  const TerrainNodeBlock& block = record.blocks[0];
  EXPECT_EQ(block.headerCount, 0u);
  EXPECT_EQ(block.rootIndex, 0u);
  // The block points into the record's node array instead of copying the subtree, so that array
  // has to outlive the block.
  EXPECT_EQ(block.root, record.nodes);
  EXPECT_FLOAT_EQ(record.worldBox.axes[0].x, terrain_test::kRootHalfWidth) << "the root's box is the world box";
  EXPECT_FALSE(record.placed);
}

TEST_F(SceneTerrainInstanceTest, ALargeTreeIsCutBelowItsRootIntoBlocksThatCarryTheirAncestors) {
  const zyn::ScenePlacementTransform scaled{.effective = {}, .placement = {}, .scale = {2, 2, 2, 1}, .hasScale = true};
  // The initialiser leaves both matrices empty, so they are set to identity on a copy before use.
  // The scale is then the one thing that distinguishes this placement from an untransformed one.
  zyn::ScenePlacementTransform transform = scaled;
  transform.effective.SetIdentity();
  transform.placement.SetIdentity();
  SceneTerrainInstance& record = Place(Tree({8, 8, 8, 8}), 0, &transform);
  // The five levels hold 1 + 8 + 64 + 512 + 4096 = 4681 nodes.
  ASSERT_EQ(record.nodeCount, 4681u);
  ASSERT_EQ(record.blocks.size(), 8u) << "the root's 4681 nodes are cut into its children's subtrees of 585";
  for (uint32_t b = 0; b < 8; ++b) {
    const TerrainNodeBlock& block = record.blocks[b];
    // The root is node 0 and subtrees of 585 nodes follow it back to back, so the blocks start at
    // 1, 586, 1171 and so on up to 4096.
    const uint32_t root = 1 + 585 * b;
    EXPECT_EQ(block.rootIndex, root);
    EXPECT_EQ(block.headerCount, 1u);
    EXPECT_EQ(block.ancestors[0], 0u);
    // The index is stored in two parts, its low bit and the even rest. Block 2 starts at 1171,
    // which gives 1 and 1170; block 1 starts at 586, which gives 0 and 586.
    EXPECT_EQ(block.rootIndexOdd, root & 1u);
    EXPECT_EQ(block.rootIndexEven, root & ~1u);
    EXPECT_EQ(block.root, record.nodes + root);
    EXPECT_EQ(block.scaled, 1u);
    EXPECT_FLOAT_EQ(block.scale.x, 2.0f);
    // The copied ancestor keeps its unscaled box. The scale travels beside it in the block, while
    // the record's world box has it multiplied in already.
    EXPECT_FLOAT_EQ(block.ancestorNodes[0].box.axes[0].x, terrain_test::kRootHalfWidth);
  }
  EXPECT_FLOAT_EQ(record.worldBox.axes[0].x, 2 * terrain_test::kRootHalfWidth) << "the world box takes the scale";
}

TEST_F(SceneTerrainInstanceTest, TreesTooLargeToCutArePlacedWithoutBlocksAndMalformedOnesWithoutNodes) {
  // The counts give 101 + 1 + 50 + 2500 = 2652 nodes. The node with the first 50 children still
  // spans 2551, too many for one block, so the cut would fall on its children, and each of those
  // has 102 ancestors to carry.
  std::vector<uint32_t> chain(101, 1);  // 101 ancestors of more than 2048 nodes above a wide bottom
  chain.push_back(50);
  chain.push_back(50);
  std::vector<TerrainNode> overCounted = SmallTree();
  overCounted[0].SetPacking(kSmallNodes + 1, 2, false);
  std::vector<TerrainNode> childless = SmallTree();
  // Node 1 spans nodes 1 to 7. Its two real children fill 2 to 4 and 5 to 7, so a third would
  // start at node 8, already outside the subtree.
  childless[1].SetPacking(7, 3, false);
  std::vector<TerrainNode> empty = SmallTree();
  // A walk moves on by adding the subtree size, so a size of zero would keep it on node 4 for
  // good.
  empty[4].SetPacking(0, 0, true);
  std::vector<TerrainNode> overlapping = SmallTree();
  // Nine nodes from node 2 reach up to node 10, while its parent, node 1, ends at node 7.
  overlapping[2].SetPacking(9, 2, false);
  std::vector<TerrainNode> flat = SmallTree();
  flat[6].box.axes[1] = {0, 0, 0, 0};
  std::vector<TerrainNode> unbounded = SmallTree();
  unbounded[9].box.centre.x = std::numeric_limits<float>::quiet_NaN();
  // The last field is the node count expected from both the checker and the placed record. Zero
  // stands for a rejected tree; the first two trees are well formed and keep their nodes although
  // they get no blocks.
  const struct {
    const char* what;
    std::vector<TerrainNode> tree;
    uint32_t nodes;
  } cases[] = {
      {"200 blocks under one root", Tree({200, 10}), 2201},
      {"a block root 102 levels down", Tree(chain), 2652},
      {"a root counting one node past the array", overCounted, 0},
      {"a child count whose children overrun the subtree", childless, 0},
      {"a subtree of no nodes", empty, 0},
      {"a child's subtree running past its parent's", overlapping, 0},
      {"a node box with an axis of no length", flat, 0},
      {"a node box whose centre is not a number", unbounded, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneTerrainInstance& record = Place(c.tree);
    EXPECT_TRUE(record.blocks.empty());
    EXPECT_EQ(record.nodeCount, c.nodes);
    EXPECT_EQ(record.masks.size(), c.nodes);
    EXPECT_EQ(zyn::CheckTerrainNodeTree(c.tree.data(), static_cast<uint32_t>(c.tree.size())), c.nodes);
    // A radius of 500 takes in the root's box, so a refusal here comes from the lack of nodes and
    // not from a light out of reach. It also shows that linking works without blocks.
    EXPECT_EQ(record.LinkLight(lights.Sphere({0, 0, 0, 0}, 500), lights.VolumeOf(lights.Sphere({0, 0, 0, 0}, 500)),
                               false),
              c.nodes != 0)
        << "only a tree with nodes takes lights";
  }
  EXPECT_EQ(zyn::CheckTerrainNodeTree(nullptr, 4), 0u);
  const std::vector<TerrainNode> tree = SmallTree();
  EXPECT_EQ(zyn::CheckTerrainNodeTree(tree.data(), kSmallNodes - 1), 0u) << "the array ends inside the tree";
}

TEST_F(SceneTerrainInstanceTest, ALightMarksTheNodesItsVolumeTouchesAndWholeSubtreesItHolds) {
  SceneTerrainInstance& record = Place(SmallTree());
  // The sphere covers x from -60 to -52, inside the first leaf's [-64, -48]. Its neighbour, node
  // 4, starts at -48 and stays unmarked, as do the other subtrees.
  SceneLight* lamp = lights.Sphere({-56, 0, 0, 0}, 4);
  ASSERT_TRUE(record.LinkLight(lamp, lights.VolumeOf(lamp), true));
  EXPECT_EQ(Marked(record, 0), std::vector<uint32_t>(std::begin(kFirstLeafPath), std::end(kFirstLeafPath)));
  EXPECT_FALSE(record.LinkLight(lamp, lights.VolumeOf(lamp), true)) << "linked once with the check";

  SceneLight* sun = lights.Sphere({0, 0, 0, 0}, 500);
  ASSERT_TRUE(record.LinkLight(sun, lights.VolumeOf(sun), true));
  EXPECT_EQ(Marked(record, 1).size(), kSmallNodes) << "a volume holding the root marks its whole subtree";

  // This sphere covers x from 496 to 504 and misses the root, so the link is refused before it
  // takes a bit or a place in the light list.
  SceneLight* far = lights.Sphere({500, 0, 0, 0}, 4);
  EXPECT_FALSE(record.LinkLight(far, lights.VolumeOf(far), true));
  EXPECT_EQ(record.lights.size(), 2u);
}

TEST_F(SceneTerrainInstanceTest, ASixtyFifthLightIsCountedAndNotLinked) {
  SceneTerrainInstance& record = Place(SmallTree());
  // The limit equals the number of bits in a node mask. The duplicate check is off here, and the
  // large sphere makes every light mark the root, so bits 0 to 63 all end up set in its mask.
  for (uint32_t i = 0; i < SceneTerrainInstance::kMaxLights; ++i) {
    SceneLight* light = lights.Sphere({0, 0, 0, 0}, 500);
    ASSERT_TRUE(record.LinkLight(light, lights.VolumeOf(light), false));
  }
  SceneLight* extra = lights.Sphere({0, 0, 0, 0}, 500);
  EXPECT_FALSE(record.LinkLight(extra, lights.VolumeOf(extra), false));
  EXPECT_EQ(record.refusedLights, 1u);
  EXPECT_EQ(record.lights.size(), SceneTerrainInstance::kMaxLights);
  EXPECT_EQ(record.masks[0], ~uint64_t{0});
  EXPECT_TRUE(record.UnlinkLight(record.lights[0]));
  EXPECT_EQ(record.masks[0], ~uint64_t{0} >> 1) << "the last light's bit moved into the first";
}

TEST_F(SceneTerrainInstanceTest, UnlinkingMovesTheLastLightIntoThePlaceAndBitOfTheOneThatGoes) {
  SceneTerrainInstance& record = Place(SmallTree());
  SceneLight* lamp = lights.Sphere({-56, 0, 0, 0}, 4);
  SceneLight* sun = lights.Sphere({0, 0, 0, 0}, 500);
  record.LinkLight(lamp, lights.VolumeOf(lamp), false);
  record.LinkLight(sun, lights.VolumeOf(sun), false);
  // Unlinking a light that was not linked returns false and leaves the list and the masks alone,
  // so the two links above are still intact for the next step.
  EXPECT_FALSE(record.UnlinkLight(lights.Unlinking()));
  // Before this call nodes 0 to 3 hold mask 3 and the others mask 2. Clearing bit 0 alone would
  // leave 2 everywhere, with the sun now at index 0 of the list; a light's index and its bit have
  // to stay equal.
  ASSERT_TRUE(record.UnlinkLight(lamp));
  ASSERT_EQ(record.lights, std::vector<SceneLight*>{sun});
  EXPECT_EQ(record.masks, std::vector<uint64_t>(kSmallNodes, 1)) << "bit 1 became bit 0 everywhere";
  ASSERT_TRUE(record.UnlinkLight(sun));
  EXPECT_TRUE(record.lights.empty());
  EXPECT_EQ(record.masks, std::vector<uint64_t>(kSmallNodes, 0)) << "removing the only light clears bit 0";
}

TEST_F(SceneTerrainInstanceTest, TheBlocksCopiesOfTheirAncestorsMasksFollowLightsThatComeAndGo) {
  SceneTerrainInstance& record = Place(Tree({8, 8, 8, 8}));
  ASSERT_EQ(record.blocks.size(), 8u);
  SceneLight* lamp = lights.Sphere({-56, 0, 0, 0}, 4);
  ASSERT_TRUE(record.LinkLight(lamp, lights.VolumeOf(lamp), false));
  ASSERT_EQ(record.masks[0], 1u);
  // The lamp lies within the first block's subtree, yet every block carries a copy of the root's
  // mask. All eight copies must change with the record's own mask, both on linking and on
  // unlinking.
  for (const TerrainNodeBlock& block : record.blocks) {
    EXPECT_EQ(block.ancestorMasks[0], 1u) << "a light linked after the blocks were cut reaches their jobs";
  }
  ASSERT_TRUE(record.UnlinkLight(lamp));
  for (const TerrainNodeBlock& block : record.blocks) EXPECT_EQ(block.ancestorMasks[0], 0u);
}

TEST_F(SceneTerrainInstanceTest, APlacedInstanceTakesLightsInItsOwnSpaceAfterItsGroupMoved) {
  zyn::ScenePlacementTransform transform;
  transform.effective.SetIdentity();
  transform.effective.SetTranslation({100, 0, 0, 1});
  transform.placement = transform.effective;
  SceneTerrainInstance& placed = Place(SmallTree(), 0, &transform);
  EXPECT_FLOAT_EQ(placed.worldBox.centre.x, 100.0f);
  GlobalGroup()->ShiftOrigin({10, 0, 0, 0});
  // The record is fetched again by index after the shift instead of being read through the earlier
  // reference.
  SceneTerrainInstance& record = Global()->GetPlacedObject(0);
  EXPECT_FLOAT_EQ(record.worldBox.centre.x, 110.0f) << "the group's shift moves the box";
  // The light is given in world space and tested in the instance's space: 54 - 110 = -56, the
  // middle of the first leaf. The 110 is the placement's 100 plus the group's 10.
  SceneLight* lamp = lights.Sphere({110 - 56, 0, 0, 0}, 4);
  ASSERT_TRUE(record.LinkLight(lamp, lights.VolumeOf(lamp), false));
  EXPECT_EQ(Marked(record, 0), std::vector<uint32_t>(std::begin(kFirstLeafPath), std::end(kFirstLeafPath)));

  SceneTerrainInstance& plain = Place(SmallTree());
  EXPECT_FLOAT_EQ(plain.worldBox.centre.x, 10.0f) << "placed after the shift, with the origin added";
  // Without a transform the group's origin alone is taken off: 66 - 10 = 56, the middle of the
  // last leaf.
  SceneLight* east = lights.Sphere({10 + 56, 0, 0, 0}, 4);
  ASSERT_TRUE(plain.LinkLight(east, lights.VolumeOf(east), false));
  EXPECT_EQ(Marked(plain, 0), (std::vector<uint32_t>{0, 8, 12, 14})) << "the last leaf, [48, 64] + 10";
}

TEST_F(SceneTerrainInstanceTest, ACellLinksItsLightsToItsTerrainUnlessTheEntryIgnoresThem) {
  SceneLight* lamp = lights.Sphere({-56, 0, 0, 0}, 4);
  // The lights have to be in the contents before the placement, because placing an instance is
  // what reads the cell's list.
  contents.cellLights.push_back({Global(), lamp});
  contents.cellLights.push_back({Global(), lights.Unlinking()});
  SceneTerrainInstance& lit = Place(SmallTree());
  EXPECT_EQ(lit.lights, std::vector<SceneLight*>{lamp}) << "the cell's object-linking light arrives on placement";
  SceneTerrainInstance& dark = Place(SmallTree(), SceneTerrainInstance::kIgnoresLights);
  EXPECT_TRUE(dark.lights.empty());

  SceneLight* sun = lights.Sphere({0, 0, 0, 0}, 500);
  Global()->LinkLightToTerrain(sun);
  Global()->LinkLightToTerrain(lights.Unlinking());
  // The count is the lamp from placement plus the sun. The light that does not link to objects is
  // filtered out here as well.
  EXPECT_EQ(Global()->GetPlacedObject(0).lights.size(), 2u);
  EXPECT_TRUE(Global()->GetPlacedObject(1).lights.empty()) << "nor when lights arrive later";
  Global()->UnlinkLightFromTerrain(lamp);
  EXPECT_EQ(Global()->GetPlacedObject(0).lights, std::vector<SceneLight*>{sun});

  // The object's address is read before the removal, since it identifies the record to remove and
  // the record at index 0 is a different one afterwards.
  const void* object = Global()->GetPlacedObject(0).entry.object.Get();
  EXPECT_TRUE(Global()->RemovePlacement(object));
  ASSERT_EQ(Global()->GetPlacedObjectCount(), 1u);
  EXPECT_TRUE(Global()->GetPlacedObject(0).IgnoresLights()) << "the last record took the place";
}

}  // namespace
