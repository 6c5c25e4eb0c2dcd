// The view volumes lights carry: point and direction volumes, a spot's pyramid with its depth
// range, what they reach (volumes, boxes, occluder leaves) and origin shifts of a volume and
// of its packed tree.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/entities/LightViewVolumes.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "tests/engine/scene/volumes/ViewVolumeTestSupport.h"

namespace {

using volume_test::P;
using zyn::BasicCullingVolume;
using zyn::ViewVolume;

// Builds view volumes for lights and asks them whether spheres and boxes are reached. Small makers
// supply the culling volumes: LightSphere the targets and TestSpot the cone that SetSpot turns
// into a pyramid with a depth range. The fixture makes each view volume on the heap and releases
// it after the test. The last test serialises a spot first and then shifts the volume and its
// packed tree separately, so that both have to give the same answers at the new place.
BasicCullingVolume LightSphere(float x, float y, float z, float r) {
  BasicCullingVolume v;
  v.sphere = {x, y, z, r};
  v.kind = zyn::kVolumeSphere;
  return v;
}

/// A spot from the origin along +x, 10 long, widening to radius 5.
BasicCullingVolume TestSpot() {
  BasicCullingVolume cone;
  cone.SetCone({0, 0, 0, 1}, {10, 0, 0, 1}, 0.0f, 5.0f);
  cone.kind = zyn::kVolumeCone;
  return cone;
}

class ViewVolumeLightsTest : public ::testing::Test {
 protected:
  ~ViewVolumeLightsTest() override {
    // Make records each volume here, so a test that stops at a failed check still gives its
    // volumes back.
    for (ViewVolume* volume : made) zyn::ReleaseViewVolume(volume);
  }
  // The vector holds pointers, so a volume stays in place when a later Make grows the list.
  ViewVolume* Make() { return made.emplace_back(zyn::NewHeapViewVolume()); }
  std::vector<ViewVolume*> made;
};

TEST_F(ViewVolumeLightsTest, APointOrDirectionVolumeReachesEverything) {
  ViewVolume* point = Make();
  // The second argument chooses the meaning of the first: true takes it as the eye of a
  // perspective volume, false as the forward direction of a parallel one.
  point->SetPointOrDirection(P(1, 2, 3), true);
  EXPECT_NE(point->flags & ViewVolume::kPerspective, 0);
  EXPECT_EQ(point->flags & (ViewVolume::kDepthRange | ViewVolume::kUserPlane), 0);
  EXPECT_FLOAT_EQ(point->eye.x, 1.0f);
  EXPECT_TRUE(point->ReachesVolume(LightSphere(-100, 0, 0, 1), false));
  ViewVolume* direction = Make();
  direction->SetPointOrDirection(P(0, 0, -1), false);
  EXPECT_EQ(direction->flags & ViewVolume::kPerspective, 0);
  EXPECT_FLOAT_EQ(direction->forward.z, -1.0f);
  BasicCullingVolume unbounded;
  unbounded.kind = zyn::kVolumeUnbounded;
  EXPECT_TRUE(direction->ReachesVolume(unbounded, false));
  BasicCullingVolume empty;
  empty.kind = zyn::kVolumeEmpty;
  EXPECT_FALSE(direction->ReachesVolume(empty, false)) << "other kinds are not reached";
}

TEST_F(ViewVolumeLightsTest, ASpotsPyramidReachesWhatLiesInItsSidesAndDepth) {
  ViewVolume* spot = Make();
  spot->SetSpot(TestSpot());
  EXPECT_FLOAT_EQ(spot->nearDistance, 0.0f);
  EXPECT_FLOAT_EQ(spot->farDistance, 10.0f);
  struct Case {
    float x, y;
    bool reached;
  };
  // The pyramid's half width is x / 2, so 2.5 at x = 5. The target at y = 2 spans 1.5 to 2.5 and
  // just fits, while the one at y = 8 starts at 7.5. At x = 15 the nearest point is 14.5, past the
  // end at 10.
  const Case cases[] = {
      {5, 0, true},    // on the axis
      {5, 2, true},    // within the side at half width 2.5
      {5, 8, false},   // beyond the side
      {-5, 0, false},  // behind the depth range
      {15, 0, false},  // past its end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(spot->ReachesVolume(LightSphere(c.x, c.y, 0, 0.5f), false), c.reached) << c.x << ", " << c.y;
    const zyn::CentreExtentBox box{P(c.x, c.y, 0), P(0.5f, 0.5f, 0.5f)};
    EXPECT_EQ(spot->ReachesBox(box, false), c.reached) << "box " << c.x << ", " << c.y;
  }
}

TEST_F(ViewVolumeLightsTest, AnOccluderLeafPassesOnlyWhatLiesBeyondItsPlane) {
  ViewVolume* volume = Make();
  volume->SetPointOrDirection(P(0, 0, 0), true);
  volume->root->flags = zyn::ViewVolumeNode::kLeaf | zyn::ViewVolumeNode::kBlocked | zyn::ViewVolumeNode::kOccluder;
  // An occluder leaf is open where the plane's distance is positive, here x - 3 > 0. The sphere at
  // 5 spans 4 to 6 and passes; the one at 0 ends at 1 and is stopped.
  volume->root->plane = {1, 0, 0, 3};
  EXPECT_TRUE(volume->ReachesVolume(LightSphere(5, 0, 0, 1), false));
  EXPECT_FALSE(volume->ReachesVolume(LightSphere(0, 0, 0, 1), false));
  volume->root->flags = zyn::ViewVolumeNode::kLeaf | zyn::ViewVolumeNode::kBlocked;
  EXPECT_FALSE(volume->ReachesVolume(LightSphere(5, 0, 0, 1), false)) << "a plain blocked leaf passes nothing";
}

TEST_F(ViewVolumeLightsTest, ShiftsMoveTheVolumeAndItsPackedTreeAlike) {
  ViewVolume* spot = Make();
  spot->SetSpot(TestSpot());
  std::vector<uint8_t> bytes(spot->SerialisedSize(), 0);
  auto* tree = reinterpret_cast<zyn::PackedOcclusionTree*>(bytes.data());
  // The tree is written before either shift, so it holds the unshifted planes and has to be moved
  // by its own Shift.
  spot->Serialise(tree);
  const zyn::Vector4 delta = P(100, 0, 0);
  spot->Shift(delta);
  tree->Shift(delta);
  EXPECT_FLOAT_EQ(spot->eye.x, 100.0f);
  // The limits are measured along the forward direction from the world origin, not from the eye,
  // so a shift of 100 along +x turns 0 and 10 into 100 and 110.
  EXPECT_FLOAT_EQ(spot->nearDistance, 100.0f);
  EXPECT_TRUE(spot->ReachesVolume(LightSphere(105, 0, 0, 0.5f), false));
  EXPECT_FALSE(spot->ReachesVolume(LightSphere(5, 0, 0, 0.5f), false));
  EXPECT_FLOAT_EQ(tree->nearDistance, 100.0f);
  EXPECT_FLOAT_EQ(tree->farDistance, 110.0f);
  EXPECT_TRUE(zyn::PackedOcclusionTree::TestVolume(*tree, LightSphere(105, 0, 0, 0.5f)));
  EXPECT_FALSE(zyn::PackedOcclusionTree::TestVolume(*tree, LightSphere(105, 8, 0, 0.5f)));
}

}  // namespace
