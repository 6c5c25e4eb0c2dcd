// Occluders carved into a view volume by their shape, from the packer's data: a convex hull's
// silhouette, a polygon seen from either side and the regions of facing parts of a polygon
// set, with the eye at the origin looking along +y.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/volumes/ViewVolumeTestSupport.h"

namespace {

using volume_test::CountNodes;
using volume_test::P;
using volume_test::SeesPoint;
using zyn::SceneOccluder;
using zyn::ViewVolume;

/// The occluders of one cell, laid out and placed by the packer's writer.
struct Occluders {
  // The source goes through the packer and is checked as the engine's data before a test uses it,
  // so a failure in the shapes shows here and not as an odd visibility result. The index operator
  // follows the order of the given sources.
  explicit Occluders(std::vector<packer::CellGroupOccluderSource> sources)
      : data([&] {
          // The lambda is called on the spot so that data can be built in the initialiser list,
          // ahead of the constructor's body that checks it.
          packer::CellGroupSource group{.name = "shapes"};
          group.cells.push_back({.name = "room", .id = 1, .centre = {0, 20, 0}, .halfExtent = {30, 30, 30}});
          group.cells[0].occluders = std::move(sources);
          return packer::LayOutCellGroup(group);
        }()) {
    const char* why = nullptr;
    EXPECT_TRUE(zyn::CheckCellGroupData(data.record(), data.bytes.get(), data.size, &why)) << why;
  }
  // The reference leads into the memory held by data, so it lasts as long as this object.
  const SceneOccluder& operator[](uint32_t i) { return *data.record()->cells.Get()[0]->occluders.Get()[i]; }
  cells_test::PlacedGroup data;
};

/// A square in the plane y = 20 from x0 to x1 and z -2 to 2, wound round -y (toward the eye)
/// or, reversed, round +y.
void AddSquare(packer::CellGroupOccluderSource* polygon, float x0, float x1, bool reversed = false) {
  // The default order gives a normal along -y by the right-hand rule. Reversing the list turns the
  // normal and keeps the outline. The polygon's plane is not set here; the caller must give one
  // that agrees with the winding.
  std::vector<std::array<float, 3>> corners{{x0, 20, -2}, {x1, 20, -2}, {x1, 20, 2}, {x0, 20, 2}};
  if (reversed) corners = {corners[3], corners[2], corners[1], corners[0]};
  polygon->points.insert(polygon->points.end(), corners.begin(), corners.end());
}

class ViewVolumeShapesTest : public ::testing::Test {
 protected:
  ViewVolumeShapesTest() { volume_test::InitOpenVolume(&open_, &allocator_); }
  ~ViewVolumeShapesTest() override { open_.Reset(); }
  volume_test::CountingAllocator allocator_;
  ViewVolume open_;
};

TEST_F(ViewVolumeShapesTest, AHullBlocksBehindItsSilhouetteWoundToFaceTheEye) {
  Occluders shapes({packer::BoxHullOccluder(7, {0, 20, 0}, {2, 2, 2})});
  zyn::Vector4 points[64];
  uint32_t words[2];
  // The outline starts empty and writes into the caller's arrays: 64 points, and two words for 64
  // edge flags. The limit passed with each call must not exceed this room.
  zyn::ConvexPolygon outline{0, points, words};
  ASSERT_TRUE(open_.ConvexSilhouette(&outline, shapes[0], 64));
  // The eye lies between the planes of the box's other four sides, so of the six faces just the
  // one at y = 18 faces it.
  EXPECT_EQ(outline.count, 4u) << "the box is seen face on: its front face's outline";
  zyn::Plane facing;
  zyn::Plane::FromPoints(&facing, points[0], points[1], points[2]);
  EXPECT_LT(facing.ny, 0.0f) << "wound to face the eye";
  zyn::ConvexPolygon capped{0, points, words};
  // Four corners don't fit a limit of 2, and the call must fail rather than return a shortened
  // outline.
  ASSERT_FALSE(open_.ConvexSilhouette(&capped, shapes[0], 2));

  ASSERT_TRUE(open_.AddOccluder(shapes[0]));
  EXPECT_FALSE(SeesPoint(open_, P(0, 40, 0))) << "behind the box";
  EXPECT_TRUE(SeesPoint(open_, P(0, 15, 0))) << "in front of it";
  // The front face spans 2 either side at y = 18, which grows to about 4.4 at y = 40, so x = 10 is
  // clear of the shadow.
  EXPECT_TRUE(SeesPoint(open_, P(10, 40, 0))) << "beside it";

  ViewVolume inside;
  volume_test::InitOpenVolume(&inside, &allocator_);
  // The eye is moved to the box's centre. The volume must keep its single node, as no part of the
  // tree may be split for an occluder that is refused.
  inside.eye = P(0, 20, 0);
  EXPECT_FALSE(inside.AddOccluder(shapes[0])) << "from inside no face faces the eye: no silhouette";
  EXPECT_EQ(CountNodes(inside.root), 1u);
  inside.Reset();
}

TEST_F(ViewVolumeShapesTest, APolygonSeenFromBehindIsTurnedAndStillOccludes) {
  packer::CellGroupOccluderSource back{.id = 8, .planes = {{0, 1, 0, 20}}};  // faces away from the eye
  // Points and plane are both turned away: the eye's distance to the plane is 0 - 20 = -20.
  // Carving needs an outline that faces the eye, so the occluder's winding has to be reversed on
  // the way.
  AddSquare(&back, -2, 2, true);
  packer::CellGroupOccluderSource aside{.id = 9, .planes = {{0, -1, 0, -20}}};
  AddSquare(&aside, 40, 44);
  Occluders shapes({back, aside});
  ASSERT_TRUE(open_.AddOccluder(shapes[0]));
  EXPECT_FALSE(SeesPoint(open_, P(0, 40, 0)));
  EXPECT_TRUE(SeesPoint(open_, P(0, 10, 0)));

  ViewVolume blocked;
  // The root is a single blocked leaf, so there is no visible space left for an occluder to take
  // away.
  volume_test::InitOpenVolume(&blocked, &allocator_, zyn::ViewVolumeNode::kLeaf | zyn::ViewVolumeNode::kBlocked);
  EXPECT_FALSE(blocked.AddOccluder(shapes[1])) << "covering no visible leaf changes nothing";
  EXPECT_EQ(CountNodes(blocked.root), 1u);
  blocked.Reset();
}

TEST_F(ViewVolumeShapesTest, APolygonSetCarvesEachRegionOfFacingPartsAndSkipsPartsFacingAway) {
  // Parts 0 and 1 face the eye and share the edge x = 0; part 2 faces away.
  packer::CellGroupOccluderSource set{.id = 10, .kind = zyn::SceneOccluderData::kPolygonSet};
  // A part faces the eye if the eye's distance to its plane is positive. At the origin that is 0 +
  // 20 for parts 0 and 1, and 0 - 20 for part 2.
  set.planes = {{0, -1, 0, -20}, {0, -1, 0, -20}, {0, 1, 0, 20}};
  set.points = {{-4, 20, -2}, {0, 20, -2}, {0, 20, 2}, {-4, 20, 2}, {4, 20, -2}, {4, 20, 2},
                {6, 20, -2}, {10, 20, -2}, {10, 20, 2}, {6, 20, 2}};
  const uint16_t none = zyn::SceneOccluderEdge::kNoFace;
  // An edge names two points and then the parts on its sides, with kNoFace where there is no
  // second part. Edge 1 alone has two parts, both facing the eye, so it is inside the region and
  // not on its outline.
  set.edges = {{0, 1, 0, none}, {1, 2, 0, 1}, {2, 3, 0, none}, {3, 0, 0, none}, {1, 4, 1, none}, {4, 5, 1, none},
               {5, 2, 1, none}, {6, 7, 2, none}, {7, 8, 2, none}, {8, 9, 2, none}, {9, 6, 2, none}};
  Occluders shapes({set});

  zyn::Vector4 points[64];
  uint32_t words[2];
  zyn::ConvexPolygon outline{0, points, words};
  // One mark per edge, shared by the calls below. It lets each region be carved once even when
  // several of its parts are tried as a start.
  std::vector<uint8_t> used(set.edges.size(), 0);
  ASSERT_TRUE(open_.PolygonSetSilhouette(&outline, shapes[0], 0, &used, 64));
  // The walk starts at part 0 and crosses to part 1 where they meet, giving points 0, 1, 4, 5, 2
  // and 3: eight edges of two squares less the shared one counted twice.
  EXPECT_EQ(outline.count, 6u) << "the outline of both facing parts, the shared edge inside it";
  EXPECT_EQ(used[1], 0) << "the shared edge is not walked";
  EXPECT_FALSE(open_.PolygonSetSilhouette(&outline, shapes[0], 1, &used, 64)) << "part 1's outline was walked";
  EXPECT_FALSE(open_.PolygonSetSilhouette(&outline, shapes[0], 2, &used, 64)) << "part 2 faces away";

  ASSERT_TRUE(open_.AddOccluder(shapes[0]));
  EXPECT_FALSE(SeesPoint(open_, P(-2, 40, 0)));
  EXPECT_FALSE(SeesPoint(open_, P(2, 40, 0)));
  // Part 2 spans x 6 to 10, so its shadow at y = 40 would span 12 to 20 and contain this point.
  // The carved region spans only -8 to 8 there, and 4 up, which leaves z = 6 visible too.
  EXPECT_TRUE(SeesPoint(open_, P(16, 40, 0))) << "behind the part that faces away";
  EXPECT_TRUE(SeesPoint(open_, P(0, 40, 6)));
}

}  // namespace
