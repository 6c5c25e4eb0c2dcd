// What the culler does to a built view volume: carving occluders in, merging another view,
// moving it into another space and flattening it for the jobs.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/volumes/ConvexPolygon.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "tests/engine/scene/volumes/ViewVolumeTestSupport.h"

namespace {

using volume_test::CountNodes;
using volume_test::P;
using volume_test::SeesPoint;
using volume_test::SquarePortal;
using zyn::ViewVolume;
using zyn::ViewVolumeNode;

/// A square facing the eye at distance y, as an occluder outline.
std::vector<zyn::Vector4> FacingSquare(float y, float cx, float cz, float h) {
  // The corners run so that the first three give a normal along -y, toward an eye at the origin.
  // Occluders are accepted by this winding, so the order matters.
  return {P(cx - h, y, cz - h), P(cx + h, y, cz - h), P(cx + h, y, cz + h), P(cx - h, y, cz + h)};
}

class ViewVolumeOperationsTest : public ::testing::Test {
 protected:
  ViewVolumeOperationsTest() { volume_test::InitOpenVolume(&open_, &allocator_); }
  // Volumes take their nodes from allocator_, so they are reset here, in the destructor's body,
  // while the allocator and the volumes are all still alive.
  ~ViewVolumeOperationsTest() override {
    for (ViewVolume* v : made_) v->Reset();
    open_.Reset();
  }
  /// The open view seen through the portal, keeping screen bounds.
  ViewVolume& Through(const SquarePortal& portal) {
    // The returned reference and the pointer in made_ point into volumes_. They stay valid because
    // SetUp reserves eight places, so a test may call this at most eight times.
    volumes_.emplace_back();
    ViewVolume& v = volumes_.back();
    v.Init(&allocator_);
    made_.push_back(&v);
    const zyn::ScenePortal* group[] = {&portal.portal};
    // The build reads this flag from its source, not from the volume being built. It stays set on
    // open_ for the rest of the test.
    open_.flags |= ViewVolume::kKeepScreenBounds;
    EXPECT_TRUE(v.BuildFromPortals(open_, group, 1, nullptr));
    return v;
  }
  /// Whether anything of the open view is seen through the portal, at the point.
  bool SeenThrough(const SquarePortal& portal, const zyn::Vector4& point) {
    // A volume of its own leaves open_ and volumes_ as they were, so this can be called
    // repeatedly. It is not in made_ and must be reset before the return.
    ViewVolume v;
    v.Init(&allocator_);
    const zyn::ScenePortal* group[] = {&portal.portal};
    const bool built = v.BuildFromPortals(open_, group, 1, nullptr);
    const bool seen = SeesPoint(v, point);
    // The two answers agree only if the portal is open or blocked as a whole and the point lies
    // inside its outline. Callers therefore use small hatches and pass their centre.
    EXPECT_EQ(built, seen) << "the build says whether it sees";
    v.Reset();
    return seen;
  }
  // Declared first and so destroyed last, after the volumes that draw on it.
  volume_test::CountingAllocator allocator_;
  ViewVolume open_;
  std::vector<ViewVolume> volumes_ = std::vector<ViewVolume>();
  std::vector<ViewVolume*> made_;
  // Without the reserve, a second Through could reallocate volumes_ and leave the first reference
  // dangling, as with a and b in the merge test.
  void SetUp() override { volumes_.reserve(8); }
};

TEST_F(ViewVolumeOperationsTest, AnOccluderBlocksWhatLiesBehindItOnly) {
  // The wall spans 2 either side at y = 10, so its shadow spans 4 at y = 20 and x = 9 is clear of
  // it. The point at y = 5 lies in the same directions as the wall, so it is the wall's own plane
  // that keeps it visible.
  const std::vector<zyn::Vector4> wall = FacingSquare(10, 0, 0, 2);
  ASSERT_TRUE(open_.AddOccluderPolygon(wall.data(), 4));
  EXPECT_FALSE(SeesPoint(open_, P(0, 20, 0))) << "behind the wall";
  EXPECT_TRUE(SeesPoint(open_, P(0, 5, 0))) << "in front of the wall";
  EXPECT_TRUE(SeesPoint(open_, P(9, 20, 0))) << "beside the wall";
}

/// Carves the square facing the eye at distance y in as an occluder, passed by portals into
/// a subcell when `subcell`.
bool CarveSquare(ViewVolume& volume, float y, float cx, float h, bool subcell) {
  std::vector<zyn::Vector4> corners = FacingSquare(y, cx, 0, h);
  // One word is enough for the flags of four edges. The outline only points at these local arrays,
  // which live until the carving returns.
  uint32_t words[1];
  zyn::ConvexPolygon outline{4, corners.data(), words};
  outline.FlagAllEdges();
  zyn::Plane plane;
  // The plane takes its normal from the winding of the first three corners, so it faces the eye as
  // the outline does.
  zyn::Plane::FromPoints(&plane, corners[0], corners[1], corners[2]);
  return volume.CarveSilhouette(outline, plane, subcell);
}

TEST_F(ViewVolumeOperationsTest, PortalsIntoASubcellPassASubcellOccluderButNotAPlainOneBehindIt) {
  // The subcell wall's shadow spans x -4 to 4 at y = 20 and -6 to 6 at y = 30. It must be carved
  // first, since the test is about plain walls added inside an existing subcell shadow.
  ASSERT_TRUE(CarveSquare(open_, 10, 0, 2, true));
  // This wall spans 1 to 5, of which 1 to 4 is in the shadow. At the hatches' distance of 30 it
  // covers 1.5 to 7.5, so the hatch at 3 lies behind both walls and the one at 6.5 behind this
  // wall alone.
  EXPECT_TRUE(CarveSquare(open_, 20, 3, 2, false)) << "partly in the subcell wall's shadow";
  // This wall spans -4 to -3 and covers -6 to -4.5 at y = 30, where the hatch at -5.25 lies. The
  // call must report a change although other portals already saw nothing there.
  EXPECT_TRUE(CarveSquare(open_, 20, -3.5f, 0.5f, false)) << "wholly in it: it still blocks subcell portals";
  struct Case {
    const char* what;
    float cx;
    bool seen;
  };
  for (const Case& c : {Case{"behind the subcell wall only", -1.5f, true},
                        Case{"behind the plain wall where it lies in the subcell wall's shadow", 3.0f, false},
                        Case{"behind the plain wall beyond that shadow", 6.5f, false},
                        Case{"behind the plain wall wholly in the shadow", -5.25f, false}}) {
    SquarePortal hatch(30, c.cx, 0, 0.2f);
    // This mark lets the view through the portal pass leaves blocked by subcell occluders; the
    // portal below, at the same place as the first hatch, goes without it.
    hatch.portal.targetIsSubcell = 1;
    EXPECT_EQ(SeenThrough(hatch, P(c.cx, 30, 0)), c.seen) << c.what;
  }
  SquarePortal plain(30, -1.5f, 0, 0.2f);
  EXPECT_FALSE(SeenThrough(plain, P(-1.5f, 30, 0))) << "other portals stop at the subcell wall";
}

TEST_F(ViewVolumeOperationsTest, OccludersThatCoverNothingOrFaceAwayChangeNothing) {
  SquarePortal door(10, 0, 0, 1);
  ViewVolume& through = Through(door);
  // The count is taken before any occluder, so a carve that returns false but still splits a leaf
  // would show up.
  const uint32_t nodes = CountNodes(through.root);
  // Through the door the view spans only -2 to 2 at y = 20, and this square starts at x = 8.
  const std::vector<zyn::Vector4> aside = FacingSquare(20, 10, 0, 2);  // only in the blocked sides
  EXPECT_FALSE(through.AddOccluderPolygon(aside.data(), 4));
  EXPECT_EQ(CountNodes(through.root), nodes);
  std::vector<zyn::Vector4> backwards = FacingSquare(20, 0, 0, 2);
  // Swapping corners 1 and 3 reverses the order and keeps the shape. The square fills the whole
  // view at y = 20, from -2 to 2, so if it were accepted nothing behind it would stay visible.
  std::swap(backwards[1], backwards[3]);  // wound to face away from the eye
  EXPECT_FALSE(through.AddOccluderPolygon(backwards.data(), 4));
  EXPECT_EQ(CountNodes(through.root), nodes);
  EXPECT_TRUE(SeesPoint(through, P(0, 30, 0)));
}

TEST_F(ViewVolumeOperationsTest, MergingAddsWhatTheOtherShowsAndNothingToAnOpenVolume) {
  SquarePortal left(10, -3, 0, 1), right(10, 3, 0, 1);
  ViewVolume& a = Through(left);
  ViewVolume& b = Through(right);
  // The merge changes a and reads b. The gap from x = -2 to 2 at y = 10 must stay blocked, so the
  // result is a union and not a box around both doors. The merge mark has to be gone from both
  // volumes afterwards.
  a.MergeFrom(b);
  EXPECT_TRUE(SeesPoint(a, P(-3, 10, 0)));
  EXPECT_TRUE(SeesPoint(a, P(3, 10, 0)));
  EXPECT_FALSE(SeesPoint(a, P(0, 10, 0)));
  EXPECT_EQ(a.flags & ViewVolume::kMergeTarget, 0);
  EXPECT_EQ(b.flags & ViewVolume::kMergeTarget, 0);

  // The screen bounds are set by hand to the full screen, because open_ was not built from portals
  // and has none of its own.
  open_.flags |= ViewVolume::kScreenBoundsValid;
  open_.screenMinX = open_.screenMinY = -1.0f;
  open_.screenMaxX = open_.screenMaxY = 1.0f;
  // Source and target are the same object here, so the merge must cope with reading the tree it
  // may change.
  open_.MergeFrom(open_);
  EXPECT_EQ(CountNodes(open_.root), 1u) << "merging an all-visible volume into itself";
}

TEST_F(ViewVolumeOperationsTest, ATransformedCopyShowsTheMovedDirections) {
  SquarePortal door(10, 0, 0, 1);
  ViewVolume& through = Through(door);
  zyn::Matrix shift;
  shift.BuildTranslation({5, 0, 0, 0});
  ViewVolume moved{};
  moved.Init(&allocator_);
  // Planes and eye move together. (5, 10, 0) comes from (0, 10, 0) in the door's middle, while (0,
  // 10, 0) comes from (-5, 10, 0), well outside its half width of 1. The node count must match, as
  // a transform moves planes but leaves the tree's shape alone.
  moved.CopyTransformed(through, shift);
  EXPECT_FLOAT_EQ(moved.eye.x, 5.0f);
  EXPECT_TRUE(SeesPoint(moved, P(5, 10, 0)));
  EXPECT_FALSE(SeesPoint(moved, P(0, 10, 0)));
  EXPECT_EQ(CountNodes(moved.root), CountNodes(through.root));
  // This volume is not in made_, so the fixture won't reset it.
  moved.Reset();
}

TEST_F(ViewVolumeOperationsTest, ThePackedFormHasItsSizeAndAnswersAsTheTree) {
  ViewVolume empty{};
  empty.Init(&allocator_);
  // 80 bytes are the 48 of the header and one node of 32. That room is kept even where the packed
  // tree holds no nodes, as with a volume without a root or one whose root is a leaf.
  EXPECT_EQ(empty.SerialisedSize(), 80u);
  EXPECT_EQ(open_.SerialisedSize(), 80u) << "a root that is a leaf";
  alignas(16) unsigned char leafBlock[80];
  EXPECT_EQ(empty.Serialise(reinterpret_cast<zyn::PackedOcclusionTree*>(leafBlock)), 0u);
  EXPECT_EQ(reinterpret_cast<zyn::PackedOcclusionTree*>(leafBlock)->NodeCount(), 0u);

  SquarePortal door(10, 0, 0, 1);
  ViewVolume& through = Through(door);
  // The limits are set by hand to check that the flag reaches the packed form. The points below
  // lie at distances 10 to 30, inside 1 to 1000, so the limits decide none of the answers.
  through.flags |= ViewVolume::kDepthRange;
  through.nearDistance = 1.0f;
  through.farDistance = 1000.0f;
  // Nine nodes are the door's four edge planes, four blocked sides and one visible leaf: 48 + 288
  // = 336 bytes.
  ASSERT_EQ(through.SerialisedSize(), 48u + 32u * 9u);
  // Using Vector4 as the element gives the buffer that type's alignment; 336 bytes make 21
  // elements.
  std::vector<zyn::Vector4> storage(through.SerialisedSize() / sizeof(zyn::Vector4));
  auto* tree = reinterpret_cast<zyn::PackedOcclusionTree*>(storage.data());
  EXPECT_EQ(through.Serialise(tree), 9u);
  EXPECT_EQ(tree->NodeCount(), 9u);
  EXPECT_NE(tree->flags & zyn::PackedOcclusionTree::kDepthRange, 0u);
  for (const zyn::Vector4& p : {P(0, 10, 0), P(0.5f, 30, 0.5f), P(3, 10, 0), P(0, 20, -5), P(-0.8f, 12, 0.8f)}) {
    // A point set is a header with its points directly behind it in memory. The struct lays out
    // one such set, so the test can read the point through the header.
    struct alignas(16) OnePoint {
      zyn::PointSet head;
      zyn::Vector4 point;
    } set{{1, {}}, p};
    EXPECT_EQ(zyn::PackedOcclusionTree::TestPointSet(*tree, set.head), SeesPoint(through, p)) << p.x << " " << p.z;
  }
}

/// A frustum whose corners are the eight corners of a cube around the point.
struct CubeFrustum {
  // Only the corners are filled in and no planes, so this serves tests that look at the corners.
  CubeFrustum(float x, float y, float z, float h) {
    int i = 0;
    for (float dx : {-h, h}) {
      for (float dy : {-h, h}) {
        for (float dz : {-h, h}) corners[i++] = P(x + dx, y + dy, z + dz);
      }
    }
    frustum.Init();
    // The frustum borrows the member array, so a CubeFrustum must not be copied or moved: the
    // copy's pointer would still lead to the first object's corners.
    frustum.verts.data = corners;
    frustum.verts.capacity = frustum.verts.count = 8;
  }
  // The corners did not come from an allocator, so the frustum lets go of them before its own
  // destruction.
  ~CubeFrustum() { frustum.verts = zyn::CullingArray{}; }
  zyn::Vector4 corners[8];
  zyn::Frustum frustum;
};

TEST_F(ViewVolumeOperationsTest, AFrustumMeetsTheTreeOnlyWhereItShowsAndWithinItsLimits) {
  SquarePortal door(10, 0, 0, 1);
  ViewVolume& through = Through(door);
  EXPECT_TRUE(through.TreeMeetsFrustum(through.root, CubeFrustum(0, 50, 0, 1).frustum));
  // The view spans about 5 either side near y = 50 and the cube starts at x = 4, so it is met
  // though its centre at 6 is outside. The cube at 20 starts at 19 and is missed.
  EXPECT_TRUE(through.TreeMeetsFrustum(through.root, CubeFrustum(6, 50, 0, 2).frustum)) << "a corner reaches into the cone";
  EXPECT_FALSE(through.TreeMeetsFrustum(through.root, CubeFrustum(20, 50, 0, 1).frustum));

  through.flags |= ViewVolume::kDepthRange | ViewVolume::kUserPlane;
  through.nearDistance = 1.0f;
  through.farDistance = 30.0f;
  // Points with y below 40 are behind this plane. The cube around y = 10 is therefore rejected
  // with false as the last argument and accepted with true, which leaves the user plane out.
  through.userPlane = {0, 1, 0, 40};
  EXPECT_FALSE(through.FrustumWithinLimits(CubeFrustum(0, 50, 0, 1).frustum, true)) << "beyond the far limit";
  // The cube spans 28.5 to 30.5 and so crosses the far limit of 30. Being partly within the limits
  // is enough.
  EXPECT_TRUE(through.FrustumWithinLimits(CubeFrustum(0, 29.5f, 0, 1).frustum, true));
  EXPECT_FALSE(through.FrustumWithinLimits(CubeFrustum(0, 10, 0, 1).frustum, false)) << "wholly behind the user plane";
  EXPECT_TRUE(through.FrustumWithinLimits(CubeFrustum(0, 10, 0, 1).frustum, true));
}

TEST(SortOccludersTest, NearestFirstAndEqualKeysKeepTheirOrder) {
  zyn::SceneOccluder records[5] = {};
  // The two keys of 1 belong to records 1 and 3, which must come out in that order.
  const float keys[5] = {3, 1, 2, 1, 0.5f};
  zyn::SceneOccluder* list[5];
  for (int i = 0; i < 5; ++i) {
    records[i].scratchDistanceSquared = keys[i];
    list[i] = &records[i];
  }
  zyn::SortOccludersByDistance(5, list);
  const int expected[5] = {4, 1, 3, 2, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i], &records[expected[i]]) << i;
  // An empty list must be accepted; there is no result to check.
  zyn::SortOccludersByDistance(0, list);
}

TEST_F(ViewVolumeOperationsTest, TheScreenRectangleBetweenTheLimitsIsTheVolumesPolytope) {
  open_.screenMinX = open_.screenMinY = -1.0f;
  open_.screenMaxX = open_.screenMaxY = 1.0f;
  open_.nearDistance = 1.0f;
  open_.farDistance = 10.0f;
  open_.viewPoint = P(0, 0, 0);
  // The block is a header with its arrays in the same memory, so the buffer has to be sized by
  // ViewBytes and aligned to 16.
  alignas(16) uint8_t room[zyn::PolytopeBlock::ViewBytes()] = {};
  auto* block = reinterpret_cast<zyn::PolytopeBlock*>(room);
  open_.ToPolytope(block);
  EXPECT_EQ(block->vertCount, 8u);
  // Four sides and one forward plane. Near and far share that plane, since its bounds hold a
  // minimum and a maximum, which is why there are five planes and not six.
  EXPECT_EQ(block->planeCount, 5u);
  EXPECT_EQ(block->edgeCount, 6u);
  // 19 is 8 + 5 + 6: the bounds come after the vertices, planes and edges, so a change to one of
  // those counts moves them.
  EXPECT_EQ(block->boundsOffset, 19u);
  EXPECT_FLOAT_EQ(block->Verts()[0].y, 1.0f) << "the near ring at the near limit";
  // A screen edge of 1 means one unit aside per unit of distance, so the far ring reaches z = 10
  // at distance 10.
  EXPECT_FLOAT_EQ(block->Verts()[6].z, 10.0f) << "the far ring at the far limit";
  EXPECT_FLOAT_EQ(block->Bounds()[0].min, 1.0f) << "the forward plane's bounds are the limits";
  EXPECT_FLOAT_EQ(block->Bounds()[0].max, 10.0f);
  // The normal must be of unit length using y and z alone, so this plane is an upper or lower side
  // with no x part. The sphere tests need unit normals to compare distances with a radius.
  EXPECT_NEAR(block->Planes()[1].y * block->Planes()[1].y + block->Planes()[1].z * block->Planes()[1].z, 1.0f, 1e-3f);
  EXPECT_TRUE(zyn::SphereInPolytopeBlock({0, 5, 0, 0.5f}, *block));
  // The top side is at z = 5 for y = 5, and the sphere's lowest point is at 8.5.
  EXPECT_FALSE(zyn::SphereInPolytopeBlock({0, 5, 9, 0.5f}, *block)) << "above the top side";
  EXPECT_FALSE(zyn::SphereInPolytopeBlock({0, 20, 0, 0.5f}, *block)) << "beyond the far limit";

  // Moved along +x, then turned a quarter about z: the same sphere moved with it stays in.
  block->Translate(P(100, 0, 0));
  EXPECT_TRUE(zyn::SphereInPolytopeBlock({100, 5, 0, 0.5f}, *block));
  EXPECT_FALSE(zyn::SphereInPolytopeBlock({0, 5, 0, 0.5f}, *block));
  zyn::Matrix quarter;
  // The rows are the images of the axes: x goes to +y and y to -x. The centre (100, 5, 0)
  // therefore becomes (-5, 100, 0), the point tested next.
  quarter.SetRows({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
  block->Transform(quarter);
  EXPECT_TRUE(zyn::SphereInPolytopeBlock({-5, 100, 0, 0.5f}, *block));
  EXPECT_FALSE(zyn::SphereInPolytopeBlock({-5, 100, 9, 0.5f}, *block));
}

TEST_F(ViewVolumeOperationsTest, TheScreenRectangleBecomesAFrustumAndItsCornersAPointSet) {
  open_.nearDistance = 1.0f;
  open_.farDistance = 10.0f;
  zyn::Frustum frustum;
  frustum.Init();
  frustum.allocator = &allocator_;
  zyn::Frustum::FromViewVolume(&frustum, -1, 1, -0.5f, 0.5f, open_);
  // Here near and far are separate planes, unlike in the polytope above.
  ASSERT_EQ(frustum.planes.count, 6u);
  auto inside = [&](const zyn::Vector4& p) {
    for (uint32_t i = 0; i < frustum.planes.count; ++i) {
      const zyn::Plane& plane = frustum.Planes()[i];
      // Normals point outward, so a positive distance to one plane is enough to be outside, and a
      // point on a plane counts as inside.
      if (plane.nx * p.x + plane.ny * p.y + plane.nz * p.z - plane.w > 0.0f) return false;
    }
    return true;
  };
  EXPECT_TRUE(inside(P(0, 5, 0)));
  // At y = 5 the half sizes are 5 across and 2.5 up, so (4, 5, 2) just fits and a height of 3 does
  // not.
  EXPECT_TRUE(inside(P(4, 5, 2)));
  EXPECT_FALSE(inside(P(0, 5, 3))) << "above: the rectangle is half as tall as wide";
  EXPECT_FALSE(inside(P(0, 0.5f, 0))) << "before the near limit";
  EXPECT_FALSE(inside(P(0, 11, 0))) << "beyond the far limit";
  EXPECT_EQ(frustum.eye.y, 0.0f);

  // Sixteen bytes of header and eight corners of sixteen bytes each.
  alignas(16) uint8_t room[16 * 9] = {};
  auto* points = reinterpret_cast<zyn::PointSet*>(room);
  EXPECT_EQ(frustum.SerialiseVerts(points), 16u * 9u);
  EXPECT_EQ(points->count, 8u);
  EXPECT_FLOAT_EQ(points->Points()[7].y, 10.0f) << "the far ring last";
  // The arrays came from the fixture's allocator and are returned by hand, with their capacity
  // rather than their count, as that is the size that was taken.
  allocator_.Free({frustum.planes.data, frustum.planes.capacity}, sizeof(zyn::Plane), 0);
  allocator_.Free({frustum.verts.data, frustum.verts.capacity}, sizeof(zyn::Vector4), 0);
}

TEST_F(ViewVolumeOperationsTest, AVolumeFromAFrustumsSilhouetteSeesOnlyThroughIt) {
  // A box from y = 10 to 20 across x and z in [-1, 1], seen from the eye at the origin.
  zyn::Frustum box;
  box.Init();
  box.allocator = &allocator_;
  const zyn::Vector4 square[] = {P(-1, 10, -1), P(1, 10, -1), P(1, 10, 1), P(-1, 10, 1)};
  box.SetFromPolygon(P(0, 0, 0), P(0, 1, 0), 10.0f, 20.0f, square, 4, 0);
  // From the origin the front square gives a half width of 1.5 at y = 15, along parallel lines it
  // stays 1. The points at 0.5 and at 4 and 5 are chosen to give the same answer in both cases.
  for (const bool perspective : {true, false}) {
    ViewVolume sun;
    sun.Init(&allocator_);
    EXPECT_EQ(sun.InitFromSilhouette(box, P(0, 1, 0), perspective), 48) << "four silhouette edges";
    EXPECT_EQ(sun.flags & (ViewVolume::kPerspective | ViewVolume::kViewParameters),
              (perspective ? ViewVolume::kPerspective : 0) | ViewVolume::kViewParameters);
    EXPECT_TRUE(SeesPoint(sun, P(0, 15, 0))) << perspective;
    EXPECT_TRUE(SeesPoint(sun, P(0.5f, 15, -0.5f))) << perspective;
    EXPECT_FALSE(SeesPoint(sun, P(5, 15, 0))) << perspective;
    EXPECT_FALSE(SeesPoint(sun, P(0, 15, 4))) << perspective;
    sun.Reset();
  }
  ViewVolume inside;
  inside.Init(&allocator_);
  // The silhouette call takes no eye, so the volume's own eye must be set first. At y = 15 it lies
  // between the box's front and back.
  inside.eye = P(0, 15, 0);
  EXPECT_EQ(inside.InitFromSilhouette(box, P(0, 1, 0), true), -1) << "from inside no face faces the eye";
  // A failed call must leave the volume without a tree, not with a partly built one.
  EXPECT_EQ(inside.root, nullptr);
  inside.Reset();
  allocator_.Free({box.planes.data, box.planes.capacity}, sizeof(zyn::Plane), 0);
  allocator_.Free({box.verts.data, box.verts.capacity}, sizeof(zyn::Vector4), 0);
}

}  // namespace
