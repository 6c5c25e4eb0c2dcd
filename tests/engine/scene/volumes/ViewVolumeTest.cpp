// Building what a cell shows through portals: cones of the portal edges, unions of several
// portals, merges into a previous volume, blocked sources and copies.

#include "engine/scene/volumes/ViewVolume.h"

#include <gtest/gtest.h>

#include "tests/engine/scene/volumes/ViewVolumeTestSupport.h"

namespace {

using volume_test::CountNodes;
using volume_test::P;
using volume_test::SeesPoint;
using volume_test::SquarePortal;
using zyn::ViewVolume;
using zyn::ViewVolumeNode;

// Builds view volumes from a source volume and a group of portals, then asks them which points
// they show. The fixture holds an open source and an empty target that share one allocator; most
// tests build target_ from source_ and probe it with SeesPoint. A result can in turn be the source
// of a further build, which narrows the view, or be passed as the previous volume, which widens
// that one. Local volumes draw on allocators too and are reset by the test that made them.
class ViewVolumeTest : public ::testing::Test {
 protected:
  ViewVolumeTest() {
    volume_test::InitOpenVolume(&source_, &allocator_);
    target_ = ViewVolume{};
    target_.Init(&allocator_);
  }
  ~ViewVolumeTest() override {
    source_.Reset();
    target_.Reset();
  }
  volume_test::CountingAllocator allocator_;
  ViewVolume source_;
  ViewVolume target_;
};

TEST_F(ViewVolumeTest, OnePortalShowsExactlyTheDirectionsThroughIt) {
  SquarePortal door(10, 0, 0, 1);
  const zyn::ScenePortal* group[] = {&door.portal};
  ASSERT_TRUE(target_.BuildFromPortals(source_, group, 1, nullptr));
  // The door spans 1 either side at y = 10, so a point is seen if x and z are within y / 10. At y
  // = 30 the limit is 3: 2.5 is seen and 4 is not. At y = 5 the limit is 0.5, so a height of 0.8
  // is cut even in front of the door.
  struct Case {
    zyn::Vector4 point;
    bool seen;
  } cases[] = {{P(0, 10, 0), true},   {P(0, 50, 0), true},   {P(0.9f, 10, 0.9f), true}, {P(2.5f, 30, -2.5f), true},
               {P(2, 10, 0), false},  {P(0, 10, -1.5f), false}, {P(0, 5, 0.8f), false}, {P(-6, 30, 0), false}, {P(4, 30, -4), false}};
  for (const Case& c : cases) EXPECT_EQ(SeesPoint(target_, c.point), c.seen) << c.point.x << " " << c.point.y << " " << c.point.z;
  // Each edge plane has a blocked leaf on one side and leads on to the next plane, with the
  // visible leaf at the end of the chain.
  EXPECT_EQ(CountNodes(target_.root), 9u) << "four edge planes, four blocked sides, one visible leaf";
}

TEST_F(ViewVolumeTest, TwoPortalsGiveTheUnionOfBothCones) {
  SquarePortal left(10, -3, 0, 1), right(10, 3, 0, 1);
  const zyn::ScenePortal* group[] = {&left.portal, &right.portal};
  ASSERT_TRUE(target_.BuildFromPortals(source_, group, 2, nullptr));
  EXPECT_TRUE(SeesPoint(target_, P(-3, 10, 0)));
  EXPECT_TRUE(SeesPoint(target_, P(3, 10, 0)));
  // The doors end at x = -2 and x = 2, so a build that enclosed both in one outline would wrongly
  // show this point.
  EXPECT_FALSE(SeesPoint(target_, P(0, 10, 0))) << "between the two doors";
  EXPECT_FALSE(SeesPoint(target_, P(-3, 10, 3)));
}

TEST_F(ViewVolumeTest, ASourceSeenThroughAPortalIsCutToWhatBothShow) {
  SquarePortal wide(10, 0, 0, 4);
  const zyn::ScenePortal* first[] = {&wide.portal};
  ViewVolume narrow{};
  narrow.Init(&allocator_);
  // The door spans -4 to 4 at y = 10 and so lets through -8 to 8 at y = 20. The window spans 6 to
  // 10, which leaves 6 to 8: x = 7 is seen, 9.5 and -2 are not.
  SquarePortal window(20, 8, 0, 2);  // overlaps the wide door's right edge
  const zyn::ScenePortal* second[] = {&window.portal};
  ASSERT_TRUE(target_.BuildFromPortals(source_, first, 1, nullptr));
  // The first result is the source here, so target_ must be built before this and stay unreset
  // until it is done.
  ASSERT_TRUE(narrow.BuildFromPortals(target_, second, 1, nullptr));
  EXPECT_TRUE(SeesPoint(narrow, P(7, 20, 0)));
  EXPECT_FALSE(SeesPoint(narrow, P(9.5f, 20, 0))) << "through the window but beyond the door";
  EXPECT_FALSE(SeesPoint(narrow, P(-2, 20, 0))) << "through the door but not the window";
  narrow.Reset();
}

TEST_F(ViewVolumeTest, ABlockedSourceShowsNothingAndLeavesThePreviousVolumeAlone) {
  ViewVolume blocked{}, previous{};
  volume_test::InitOpenVolume(&blocked, &allocator_, ViewVolumeNode::kLeaf | ViewVolumeNode::kBlocked);
  volume_test::InitOpenVolume(&previous, &allocator_, ViewVolumeNode::kLeaf | ViewVolumeNode::kBlocked);
  SquarePortal door(10, 0, 0, 1);
  const zyn::ScenePortal* group[] = {&door.portal};
  // The build fails before it has anything to add, so previous must keep its one blocked leaf and
  // must not be left marked as a merge target.
  EXPECT_FALSE(target_.BuildFromPortals(blocked, group, 1, &previous));
  EXPECT_EQ(CountNodes(previous.root), 1u);
  EXPECT_EQ(previous.flags & ViewVolume::kMergeTarget, 0);
  EXPECT_FALSE(SeesPoint(previous, P(0, 10, 0)));
  // Unlike the blocked volume, this one has no root at all, and the build must not follow the null
  // pointer.
  ViewVolume empty{};
  empty.Init(&allocator_);
  EXPECT_FALSE(target_.BuildFromPortals(empty, group, 1, nullptr)) << "a source with no tree shows nothing";
  blocked.Reset();
  previous.Reset();
}

TEST_F(ViewVolumeTest, APreviousVolumeGainsEachNewPartAndKeepsWhatItShowed) {
  SquarePortal left(10, -3, 0, 1), right(10, 3, 0, 1);
  const zyn::ScenePortal* first[] = {&left.portal};
  const zyn::ScenePortal* second[] = {&right.portal};
  ViewVolume merged{};
  merged.Init(&allocator_);
  ASSERT_TRUE(merged.BuildFromPortals(source_, first, 1, nullptr));
  // Two volumes are written by this call: target_ receives the view through the right door, and
  // merged, passed as the previous volume, gains that part on top of the left door's.
  ASSERT_TRUE(target_.BuildFromPortals(source_, second, 1, &merged));
  EXPECT_TRUE(SeesPoint(merged, P(-3, 10, 0))) << "what it showed";
  EXPECT_TRUE(SeesPoint(merged, P(3, 10, 0))) << "the new portal's part";
  EXPECT_FALSE(SeesPoint(merged, P(0, 10, 0)));
  // The mark is for use during the merge; left set, it would be carried into the next build.
  EXPECT_EQ(merged.flags & ViewVolume::kMergeTarget, 0);
  merged.Reset();
}

TEST_F(ViewVolumeTest, AnOccluderLeafOfTheSourceStaysInForceBeyondThePortal) {
  // The source: visible before the plane y = 15, blocked behind it (an occluder wall).
  source_.root->flags = ViewVolumeNode::kLeaf | ViewVolumeNode::kBlocked | ViewVolumeNode::kOccluder;
  // The open side is where the distance is positive: -y + 15 > 0, so y below 15. The door at y =
  // 10 is on that side, and the occluder's plane must be carried into the new volume to stop the
  // point at y = 20.
  source_.root->plane = {0, -1, 0, -15};
  SquarePortal door(10, 0, 0, 1);
  const zyn::ScenePortal* group[] = {&door.portal};
  ASSERT_TRUE(target_.BuildFromPortals(source_, group, 1, nullptr)) << "the portal's box reaches past the occluder";
  EXPECT_TRUE(SeesPoint(target_, P(0, 12, 0)));
  EXPECT_FALSE(SeesPoint(target_, P(0, 20, 0)));
  // A portal wholly behind the occluder is blocked.
  source_.root->plane = {0, -1, 0, -5};
  // With the plane moved to y = 5, the door's distance is -10 + 5 = -5. It lies on the blocked
  // side as a whole, so there is nothing to build.
  SquarePortal behind(10, 0, 0, 1);
  const zyn::ScenePortal* hidden[] = {&behind.portal};
  EXPECT_FALSE(target_.BuildFromPortals(source_, hidden, 1, nullptr));
}

TEST_F(ViewVolumeTest, ScreenBoundsCoverThePortalsAdded) {
  // The flag has to be on the source before the build, which then gives the target valid bounds.
  source_.flags |= ViewVolume::kKeepScreenBounds;
  SquarePortal door(10, 2, 1, 1);
  const zyn::ScenePortal* group[] = {&door.portal};
  ASSERT_TRUE(target_.BuildFromPortals(source_, group, 1, nullptr));
  ASSERT_NE(target_.flags & ViewVolume::kScreenBoundsValid, 0);
  // Screen bounds are the offset divided by the distance. The door spans x 1 to 3 and z 0 to 2 at
  // y = 10, giving 0.1 to 0.3 and 0 to 0.2.
  EXPECT_FLOAT_EQ(target_.screenMinX, 0.1f);
  EXPECT_FLOAT_EQ(target_.screenMaxX, 0.3f);
  EXPECT_FLOAT_EQ(target_.screenMinY, 0.0f);
  EXPECT_FLOAT_EQ(target_.screenMaxY, 0.2f);
}

TEST_F(ViewVolumeTest, AParallelVolumeCutsAlongTheViewDirection) {
  // The complement is an int, so it is cast back to the width of the flags.
  source_.flags &= static_cast<uint8_t>(~ViewVolume::kPerspective);
  SquarePortal door(10, 0, 0, 1);
  const zyn::ScenePortal* group[] = {&door.portal};
  ASSERT_TRUE(target_.BuildFromPortals(source_, group, 1, nullptr));
  EXPECT_TRUE(SeesPoint(target_, P(0.9f, 100, 0.9f)));
  // In a perspective view the door would show 10 either side at y = 100, and this point would be
  // seen. Here the limit stays 1 at any distance.
  EXPECT_FALSE(SeesPoint(target_, P(1.5f, 100, 0))) << "a parallel view does not widen";
}

TEST_F(ViewVolumeTest, CopiesAndClonesShowTheSameAndTakeTheirOwnNodes) {
  SquarePortal door(10, 0, 0, 1);
  const zyn::ScenePortal* group[] = {&door.portal};
  ASSERT_TRUE(target_.BuildFromPortals(source_, group, 1, nullptr));
  volume_test::CountingAllocator other, kept;
  // The memory comes from the first allocator, while the clone is left pointing to the second.
  ViewVolume* clone = target_.CloneInto(&other, &kept);
  EXPECT_EQ(clone->allocator, &kept);
  EXPECT_EQ(target_.allocator, &allocator_) << "the original keeps its allocator";
  EXPECT_EQ(CountNodes(clone->root), CountNodes(target_.root));
  // The door's nine nodes fit one block of 16.
  EXPECT_EQ(other.taken, 3) << "the volume, one block list and one block of 16 nodes";
  for (const zyn::Vector4& p : {P(0, 10, 0), P(2, 10, 0), P(0.5f, 40, -0.5f)}) EXPECT_EQ(SeesPoint(*clone, p), SeesPoint(target_, p));
  // Reset gives memory back through the volume's allocator, so that has to be the one the nodes
  // were taken from. It returns the block and the list, two of the three; the volume itself is not
  // among them.
  clone->allocator = &other;
  clone->Reset();
  EXPECT_EQ(other.given, 2);
}

TEST_F(ViewVolumeTest, NodesComeInBlocksOfSixteenAndABuildReusesThem) {
  // 40 nodes need three blocks, as 3 * 16 = 48. Adding the third block takes the list from
  // capacity 2 to 4.
  for (int i = 0; i < 40; ++i) target_.AllocNode();
  EXPECT_EQ(target_.nodeBlocks.count, 3u);
  EXPECT_EQ(target_.nodeBlocks.capacity, 4u) << "the block list doubles from 1";
  SquarePortal door(10, 0, 0, 1);
  const zyn::ScenePortal* group[] = {&door.portal};
  const int takenBefore = allocator_.taken;
  ASSERT_TRUE(target_.BuildFromPortals(source_, group, 1, nullptr));
  // The build needs nine nodes and must take them from the blocks already held, so the allocator
  // is not asked again.
  EXPECT_EQ(allocator_.taken, takenBefore);
  target_.Reset();
  EXPECT_EQ(target_.root, nullptr);
  // The lists of capacity 1 and 2 were returned as the list grew; Reset returns the last one and
  // the blocks.
  EXPECT_EQ(allocator_.given, 3 + 3) << "three blocks and the lists of capacity 1, 2 and 4";
}

}  // namespace
