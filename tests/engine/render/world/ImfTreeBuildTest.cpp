/*
 * Builds bounding trees over placed objects and checks their node layout, their boxes and the
 * reference counts of the records they hold. Nodes lie in preorder with a child count and a
 * subtree size, and each leaf has a slot that refers to one record. A record is shared: its object
 * holds an owner reference, and each attached slot adds an owner and a render reference. The model
 * goes with the last render reference, the record with the last owner. Tests that count live
 * objects therefore close an inner scope before the final count, and a released tree needs some
 * frames to run before it is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/world/ImfRecord.h"
#include "engine/render/world/ImfTree.h"
#include "engine/render/world/ImfTreeBuild.h"
#include "engine/scene/terrain/TerrainNodeTree.h"
#include "tests/engine/render/world/ImfTreeFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

// Reads the node's raw payload byte, which is IMFBuild::kLeafFlag in a leaf and 0 in an inner
// node. Going through unsigned char is the access that C++ allows for the bytes of any object.
uint8_t LeafByte(const TerrainNode& node) {
  return reinterpret_cast<const unsigned char*>(&node)[TerrainNode::kPayloadOffset];
}

// Every node's subtree size is 1 plus its children's, and each record sits in one leaf.
void ExpectConsistent(const IMFTree& tree, uint32_t records) {
  const TerrainNode* nodes = tree.Nodes();
  uint32_t leaves = 0;
  for (uint32_t n = 0; n < tree.GetNodeCount(); ++n) {
    uint32_t size = 1;
    // In preorder the first child directly follows its parent, and the next one starts where the
    // previous child's subtree ends. The bound is asserted before each read, because a wrong size
    // would lead the walk out of the array.
    uint32_t child = n + 1;
    for (uint32_t c = 0; c < nodes[n].ChildCount(); ++c) {
      ASSERT_LT(child, tree.GetNodeCount());
      size += nodes[child].SubtreeSize();
      child += nodes[child].SubtreeSize();
    }
    EXPECT_EQ(nodes[n].SubtreeSize(), size) << "node " << n;
    if (LeafByte(nodes[n]) == IMFBuild::kLeafFlag) {
      ++leaves;
      EXPECT_EQ(nodes[n].ChildCount(), 0);
      ASSERT_NE(tree.Slot(n).record, nullptr);
      // The link runs both ways: the slot names the record and the record points back at that very
      // slot.
      EXPECT_EQ(tree.Slot(n).record->slot, &tree.Slot(n));
    } else {
      EXPECT_EQ(tree.Slot(n).record, nullptr);
    }
  }
  EXPECT_EQ(leaves, records);
  EXPECT_EQ(nodes[0].SubtreeSize(), tree.GetNodeCount());
  // The scene places the tree as it places any terrain's node tree.
  EXPECT_EQ(CheckTerrainNodeTree(nodes, tree.GetNodeCount()), tree.GetNodeCount());
}

class ImfTreeBuildTest : public testing::Test {
 protected:
  // Builds over every placement, without a bounds callback. The tree adds its own references to
  // the records, next to the ones the objects hold.
  std::unique_ptr<IMFTree> Build(test::PlacedObjects& objects) {
    auto tree = std::make_unique<IMFTree>(nullptr, nullptr);
    const std::vector<uint32_t> all = objects.All();
    EXPECT_TRUE(tree->Build(objects.placements.data(), static_cast<uint32_t>(objects.placements.size()), all.data(),
                            static_cast<uint32_t>(all.size())));
    return tree;
  }

  // As a fixture member the device outlives the trees and objects of a test body, whose release is
  // deferred through it.
  test::TestRenderDevice device_;
  test::BoxModel smallModel_{1.0f};
};

TEST_F(ImfTreeBuildTest, RecordsCountTheirOwnersAndRenderReferences) {
  const uint32_t before = IMFRecord::LiveCount();
  {
  test::PlacedObjects objects(&device_, &smallModel_);
  objects.Add(0, 0, 0, true, false);
  IMFRecord* record = objects.placements[0].record;
  EXPECT_EQ(IMFRecord::LiveCount(), before + 1);
  EXPECT_EQ(record->kind, IMFRecord::kRecordKind);
  EXPECT_EQ(record->flags, IMFRecord::kFlagA);
  EXPECT_EQ(objects.Owner(0).record, record);

  IMFRefSlot first;
  IMFRefSlot second;
  first.Init();
  second.Init();
  EXPECT_EQ(first.weightIndex, IMFRefSlot::kNoWeight);
  // Each Attach takes one owner and one render reference: 1 + 2 = 3 owners and 2 render
  // references.
  first.Attach(record);
  second.Attach(record);
  EXPECT_EQ(record->ownerRefs, 3);  // the object's own and the two slots'
  EXPECT_EQ(record->renderRefs, 2);
  EXPECT_EQ(first.flag, 1);

  // From 3 owners and 2 render references this goes to 2 and 1, AddRefs makes it 3 and 2, and the
  // second Clear 2 and 1 again. The model is therefore still held until ReleaseRender drops the
  // last render reference, and ReleaseOwner leaves the object's own.
  first.Clear();
  EXPECT_EQ(objects.releases, 0);
  EXPECT_TRUE(record->CanDraw());
  // The last render reference takes the model and the owner's back-pointer with it.
  record->AddRefs();
  second.Clear();
  EXPECT_EQ(objects.releases, 0);
  record->ReleaseRender();
  record->ReleaseOwner();
  EXPECT_EQ(objects.releases, 1);
  EXPECT_FALSE(record->CanDraw());
  EXPECT_NE(record->flags & IMFRecord::kModelReleased, 0);
  EXPECT_EQ(objects.Owner(0).record, nullptr);
  EXPECT_EQ(record->ownerRefs, 1);  // the object's own
  }
  EXPECT_EQ(IMFRecord::LiveCount(), before);
}

TEST_F(ImfTreeBuildTest, BoxesOfFlatAndMissingModels) {
  struct Case {
    const char* name;
    float minimum[3];
    float maximum[3];
    bool hasBox;
    float zHalf;  // the z axis' length in the box
  };
  // One flat axis is widened to a least half extent, so a flat plate still has a box. With two
  // flat axes there is none: the call fails and the bounds read 0.
  const Case cases[] = {
      {"solid", {-1, -2, -3}, {1, 2, 3}, true, 3.0f},
      {"flat in z keeps its least half extent", {-1, -1, 0}, {1, 1, 0}, true, kLeastHalfExtent},
      {"flat in y and z", {-1, 0, 0}, {1, 0, 0}, false, 0.0f},
  };
  for (const Case& c : cases) {
    test::BoxModel model(c.minimum, c.maximum);
    test::PlacedObjects objects(&device_, &model);
    objects.Add(10, 0, 0);
    OrientedBox box = {};
    IMFBounds bounds = {};
    EXPECT_EQ(objects.placements[0].record->ComputeBounds(&box, &bounds), c.hasBox) << c.name;
    if (!c.hasBox) {
      EXPECT_EQ(bounds.maximum[0], 0.0f) << c.name;
      continue;
    }
    EXPECT_FLOAT_EQ(box.centre.x, 10.0f) << c.name;
    // A half extent below the short-axis length becomes a side of that length.
    EXPECT_FLOAT_EQ(box.axes[2].z, std::max(c.zHalf, kShortAxis)) << c.name;
    EXPECT_FLOAT_EQ(bounds.minimum[0], 9.0f) << c.name;
  }
  test::BoxModel noBox(1.0f, 1, false);
  test::PlacedObjects none(&device_, &noBox);
  none.Add(0, 0, 0);
  OrientedBox box = {};
  EXPECT_FALSE(none.placements[0].record->ComputeBox(&box));
}

TEST_F(ImfTreeBuildTest, ObjectsWithinTheSplitSizeHangAsLeavesOfTheRoot) {
  test::PlacedObjects objects(&device_, &smallModel_);
  for (int i = 0; i < 6; ++i) objects.Add(static_cast<float>(i) * 15.0f, 5.0f, 0.0f);
  auto tree = Build(objects);
  // One root and six leaves: the objects span 75 units in x, which does not yet split the root.
  // With a half extent of 1 the bounds run from -1 to 75 + 1 = 76.
  ASSERT_EQ(tree->GetNodeCount(), 7u);
  EXPECT_EQ(tree->Nodes()[0].ChildCount(), 6);
  EXPECT_EQ(LeafByte(tree->Nodes()[0]), 0);
  ExpectConsistent(*tree, 6);
  // The root's box covers every object.
  IMFBounds bounds;
  ASSERT_TRUE(tree->GetBounds(&bounds));
  EXPECT_FLOAT_EQ(bounds.minimum[0], -1.0f);
  EXPECT_FLOAT_EQ(bounds.maximum[0], 76.0f);
}

TEST_F(ImfTreeBuildTest, OneObjectIsARootLeafAndNoBoxIsNoTree) {
  test::PlacedObjects one(&device_, &smallModel_);
  one.Add(3, 4, 5);
  auto tree = Build(one);
  ASSERT_EQ(tree->GetNodeCount(), 1u);
  // With a single object no inner node is made, so the root itself is the leaf.
  EXPECT_EQ(LeafByte(tree->Nodes()[0]), IMFBuild::kLeafFlag);

  test::BoxModel noBox(1.0f, 1, false);
  test::PlacedObjects none(&device_, &noBox);
  none.Add(0, 0, 0);
  IMFTree empty(nullptr, nullptr);
  const uint32_t all[] = {0, 7};  // an index past the placements is skipped
  // Index 0 has a model without a box and 7 is out of range, so nothing is left to place. The
  // build reports false and leaves no nodes behind.
  EXPECT_FALSE(empty.Build(none.placements.data(), 1, all, 2));
  EXPECT_EQ(empty.GetNodeCount(), 0u);
  EXPECT_EQ(empty.GetNodeArray(), nullptr);
}

TEST_F(ImfTreeBuildTest, AnObjectStraddlingTheSplitStaysInTheSplitNode) {
  test::BoxModel big(150.0f);
  test::PlacedObjects objects(&device_, &smallModel_);
  // Two small objects far apart make the root split at x = 200 ...
  objects.Add(0, 0, 0);
  objects.Add(400, 0, 0);
  // ... and one reaching from 50 to 350 crosses into the other half by more than its slack.
  const uint32_t straddler = objects.Add(200, 0, 0, true, true, &big);
  auto tree = Build(objects);
  ExpectConsistent(*tree, 3);
  const TerrainNode* nodes = tree->Nodes();
  // The root holds the straddler's leaf directly, beside the two halves' leaves.
  bool straddlerUnderRoot = false;
  // Visits the direct children by jumping over each one's subtree, so a straddler that sits deeper
  // in one of the halves is not found.
  for (uint32_t child = 1, c = 0; c < nodes[0].ChildCount(); ++c, child += nodes[child].SubtreeSize()) {
    if (tree->Slot(child).record == objects.placements[straddler].record) straddlerUnderRoot = true;
  }
  EXPECT_TRUE(straddlerUnderRoot);
}

TEST_F(ImfTreeBuildTest, SpreadObjectsSplitIntoHalvesAndBoundsFitTheirChildren) {
  test::PlacedObjects objects(&device_, &smallModel_);
  // Eight columns 90 apart and five rows 70 apart spread the objects over 630 by 280 units. A root
  // with 40 leaves would be 41 nodes, so a larger count proves that inner nodes were made.
  for (int i = 0; i < 40; ++i) objects.Add(static_cast<float>(i % 8) * 90.0f, static_cast<float>(i / 8) * 70.0f, 0.0f);
  auto tree = Build(objects);
  ExpectConsistent(*tree, 40);
  EXPECT_GT(tree->GetNodeCount(), 41u);  // inner nodes below the root
  // Every inner node's box holds each of its children's centres.
  const TerrainNode* nodes = tree->Nodes();
  for (uint32_t n = 0; n < tree->GetNodeCount(); ++n) {
    IMFBounds outer;
    BoxToBounds(nodes[n].box, &outer);
    for (uint32_t child = n + 1, c = 0; c < nodes[n].ChildCount(); ++c, child += nodes[child].SubtreeSize()) {
      // The small margin absorbs float rounding, since a child's centre may lie right on its
      // parent's edge.
      EXPECT_GE(nodes[child].box.centre.x, outer.minimum[0] - 0.001f);
      EXPECT_LE(nodes[child].box.centre.x, outer.maximum[0] + 0.001f);
    }
  }
}

TEST_F(ImfTreeBuildTest, MoreObjectsThanOneNodeCanNameAreSharedOut) {
  test::PlacedObjects objects(&device_, &smallModel_);
  // Thirty columns and twenty rows, 3 units apart, pack the objects into 87 by 57 units, so it is
  // their number that breaks the limit on children. No node may exceed that limit, and no record
  // may be lost in the sharing out.
  for (int i = 0; i < 600; ++i) objects.Add(static_cast<float>(i % 30) * 3.0f, static_cast<float>(i / 30) * 3.0f, 0.0f);
  auto tree = Build(objects);
  ExpectConsistent(*tree, 600);
  for (uint32_t n = 0; n < tree->GetNodeCount(); ++n) EXPECT_LE(tree->Nodes()[n].ChildCount(), IMFBuild::kMaxChildren);
}

TEST_F(ImfTreeBuildTest, ShiftingMovesCentresAndKeepsThePacking) {
  test::PlacedObjects objects(&device_, &smallModel_);
  objects.Add(0, 0, 0);
  objects.Add(10, 0, 0);
  auto tree = Build(objects);
  const float x = tree->Nodes()[1].box.centre.x;
  // The fourth component is deliberately large: it must not reach the subtree size and the leaf
  // byte that are packed into the nodes.
  tree->ShiftNodes({5.0f, -2.0f, 1.0f, 99.0f});
  EXPECT_FLOAT_EQ(tree->Nodes()[1].box.centre.x, x + 5.0f);
  EXPECT_EQ(tree->Nodes()[0].SubtreeSize(), 3);
  EXPECT_EQ(LeafByte(tree->Nodes()[1]), IMFBuild::kLeafFlag);
}

TEST_F(ImfTreeBuildTest, ReleasingTheTreeDropsItsRecordsOnTheDeferredChain) {
  const uint32_t trees = IMFTree::LiveCount();
  const uint32_t records = IMFRecord::LiveCount();
  {
  test::PlacedObjects objects(&device_, &smallModel_);
  objects.Add(0, 0, 0);
  objects.Add(20, 0, 0);
  // Ownership leaves the unique_ptr because Release ends the tree's life itself; a delete as well
  // would destroy it twice.
  auto* tree = Build(objects).release();
  EXPECT_EQ(IMFTree::LiveCount(), trees + 1);
  tree->Release();
  // The models go at once, while the tree is counted as gone after the device has run its frames.
  // The records live on until the objects drop their own references at the end of the scope.
  EXPECT_EQ(objects.releases, 2);  // both models went with the render references
  EXPECT_EQ(objects.Owner(0).record, nullptr);
  device_.RunFrames(3);
  EXPECT_EQ(IMFTree::LiveCount(), trees);
  }
  EXPECT_EQ(IMFRecord::LiveCount(), records);
}

TEST_F(ImfTreeBuildTest, ABoundsCallbackAnswersForTheTreeAndCopiedNodesTakeTheirRecords) {
  struct Answer {
    static void Bounds(void* user, IMFBounds* out) { *out = *static_cast<const IMFBounds*>(user); }
  };
  IMFBounds given = {{-5, -5, -5}, {5, 5, 5}};
  // The callback reads its bounds through the user pointer, so `given` has to outlive the tree. It
  // answers even though the tree has no nodes yet.
  IMFTree tree(&Answer::Bounds, &given);
  IMFBounds bounds;
  ASSERT_TRUE(tree.GetBounds(&bounds));
  EXPECT_EQ(bounds.maximum[2], 5.0f);

  test::PlacedObjects objects(&device_, &smallModel_);
  objects.Add(0, 0, 0);
  objects.Add(10, 0, 0);
  auto built = Build(objects);
  std::vector<IMFRecord*> records;
  // The list runs parallel to the nodes, one entry for each node including the root, because
  // CopyNodes matches them by index.
  for (uint32_t n = 0; n < built->GetNodeCount(); ++n) records.push_back(built->LeafRecord(n));
  tree.CopyNodes(built->Nodes(), records.data(), built->GetNodeCount());
  // A record has a single slot pointer, and it now names the slot in the copy, which was attached
  // last. The same check on `built` would no longer hold.
  ExpectConsistent(tree, 2);
  EXPECT_EQ(objects.placements[0].record->ownerRefs, 3);  // the object's and both trees'
}

}  // namespace
}  // namespace zyn
