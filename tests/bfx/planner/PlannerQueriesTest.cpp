// The planner's small queries over loaded areas: closest points inside, on edges and at
// corners, plane normals, the filter's mask and flag tests, search stamps and their wrap,
// the nearest wall for plain, restricted and flagged neighbours, and the layers in use.
#include <gtest/gtest.h>

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/geometry/SideTests.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/NearestWall.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/system/World.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;
using bfx::Vec3;

// Loads a few cells for each test and asks the planner's low-level queries about them: closest
// points, shared edges, filters, search stamps and nearest walls. Expected edge numbers rest on
// one rule, that edge i starts at vertex i and the last edge ends at vertex 0; in a grid cell this
// makes 0 south, 1 east, 2 north and 3 west. Filters decide which neighbours count as open, and
// the wall search builds on that, so its cases vary the filter as well as the point. The side
// tests are plain arithmetic and need no planner.
class PlannerQueriesTest : public test::PlannerMeshFixture {
 protected:
  // Loads `source` (one tile, layer 0) and answers its areas.
  std::vector<bfx::Area*> Load(const std::string& source, const bfx::PlacementRecord& placement = {}) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle), placement)
                    .IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  static const bfx::ResourceHandle& Space() { return bfx::g_system->world->defaultSpaceHandle; }
};

TEST_F(PlannerQueriesTest, TheClosestPointIsDroppedOntoThePlaneInsideAndOnTheOutlineOutside) {
  // A ramp rising 100 over its 100 in y: its plane holds (0, 0, 0), (100, 0, 0), (100, 100, 100).
  const bfx::Area& ramp = *Load("tile layer 0\narea 0,0,0 100,0,0 100,100,100 0,100,100\n")[0];
  // The first two edges are (100, 0, 0) and (0, 100, 100); their cross product is (0, -10000,
  // 10000), which normalises to the values below. Vertices listed counterclockwise seen from above
  // give a normal that points up.
  const Vec3 n = ramp.GetNormal();
  EXPECT_NEAR(n.x, 0.0f, 1e-6f);
  EXPECT_NEAR(n.y, -0.70710678f, 1e-6f);
  EXPECT_NEAR(n.z, 0.70710678f, 1e-6f);
  struct Case {
    Vec3 point;
    Vec3 nearest;
    int32_t edge;
  };
  // An edge of -1 means the point dropped onto the plane is inside. (50, 50, 150) is 70.71 off the
  // plane, and moving back along the normal adds 50 to y and takes 50 from z. That lands on the
  // outline at (50, 100, 100), which still counts as inside. Past a corner, the edge that starts
  // there is named.
  const Case cases[] = {
      {{50, 50, 50}, {50, 50, 50}, -1},       // on the plane, inside
      {{50, 50, 150}, {50, 100, 100}, -1},    // above the middle: dropped along the normal
      {{50, -20, 0}, {50, 0, 0}, 0},          // beyond edge 0's span: its foot
      {{150, 50, 50}, {100, 50, 50}, 1},      // beyond edge 1
      {{-30, -40, 0}, {0, 0, 0}, 0},          // past the corner where edge 0 starts
      {{130, 140, 100}, {100, 100, 100}, 2},  // past the corner where edge 2 starts
  };
  for (const Case& c : cases) {
    Vec3 nearest;
    // No case expects 99, so an edge the call failed to write would be noticed.
    int32_t edge = 99;
    bfx::ClosestPointOnArea(&nearest, ramp, c.point, &edge);
    EXPECT_NEAR(nearest.x, c.nearest.x, 1e-3f) << c.point.x << " " << c.point.y;
    EXPECT_NEAR(nearest.y, c.nearest.y, 1e-3f) << c.point.x << " " << c.point.y;
    EXPECT_NEAR(nearest.z, c.nearest.z, 1e-3f) << c.point.x << " " << c.point.y;
    EXPECT_EQ(edge, c.edge) << c.point.x << " " << c.point.y;
  }
}

TEST_F(PlannerQueriesTest, EdgesBetweenNeighboursAreFoundFromEitherSide) {
  const std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 2 1 100\ngrid 500 0 0 1 1 100\n");
  const bfx::AreaEdgeRef across = bfx::FindEdgeTo(areas[0], areas[1]);
  EXPECT_EQ(across.area, areas[0]);
  EXPECT_EQ(across.index, 1);
  EXPECT_EQ(across.Vector(), (Vec3{0, 100, 0}));
  EXPECT_EQ(across.EndVertex(), (Vec3{100, 100, 0}));
  const bfx::AreaEdgeRef back = bfx::TwinEdge(across);
  EXPECT_EQ(back.area, areas[1]);
  EXPECT_EQ(back.index, 3);
  // Null is a valid question here: it asks for the first edge without a neighbour, the south side.
  // A wall has no twin, so TwinEdge answers none for it.
  EXPECT_EQ(bfx::FindEdgeTo(areas[0], nullptr).index, 0) << "the first wall";
  EXPECT_TRUE(bfx::FindEdgeTo(areas[0], areas[2]).IsNone());
  EXPECT_TRUE(bfx::TwinEdge({areas[0], 0}).IsNone());
  EXPECT_TRUE(bfx::TwinEdge({}).IsNone());
  const bfx::AreaEdgeRef last{areas[0], 3};
  EXPECT_EQ(last.EndVertex(), (Vec3{0, 0, 0})) << "the last edge ends at vertex 0";
}

TEST(PlannerSideTests, CrossComponentsFollowTheUpAxisAndTurnsTheNormal) {
  const Vec3 x{0, 0, 0}, p{1, 0, 0}, q{0, 1, 0};
  // The cross product of the two directions is (0, 0, 1). Code 2 reads its z part and code 5 the
  // negative of it; the remaining entries are 0.
  const float expected[] = {0, 0, 1, 0, 0, -1, 0};
  for (int32_t code = 0; code < 7; ++code) EXPECT_EQ(bfx::SignedCrossComponent(x, p, q, code), expected[code]) << code;
  EXPECT_FALSE(bfx::IsNotLeftOf(x, p, q, 2));
  EXPECT_TRUE(bfx::IsNotLeftOf(x, q, p, 2));
  // A point on the line counts as not left. The turn tests split the same case in two: going
  // straight on is no right turn for IsRightTurn but is accepted by IsRightOrOnTurn.
  EXPECT_TRUE(bfx::IsNotLeftOf(x, p, p, 2)) << "on the line";
  const Vec3 up{0, 0, 1};
  EXPECT_TRUE(bfx::IsRightTurn(x, p, Vec3{1, -1, 0}, up));
  EXPECT_FALSE(bfx::IsRightTurn(x, p, Vec3{1, 1, 0}, up));
  EXPECT_FALSE(bfx::IsRightTurn(x, p, Vec3{2, 0, 0}, up));
  EXPECT_TRUE(bfx::IsRightOrOnTurn(x, p, Vec3{2, 0, 0}, up));
  EXPECT_TRUE(bfx::SegmentsCross({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, up));
  EXPECT_FALSE(bfx::SegmentsCross({0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {3, 3, 0}, up));
  const bfx::Box box{{0, 0, 0}, {1, 1, 1}};
  // Boxes that share only the face x = 1 still overlap; a gap is needed before they are disjoint.
  EXPECT_FALSE(bfx::BoxesDisjoint(box, {{1, 0, 0}, {2, 1, 1}})) << "touching";
  EXPECT_TRUE(bfx::BoxesDisjoint(box, {{1.5f, 0, 0}, {2, 1, 1}}));
  EXPECT_EQ(bfx::GrowBox(box, 2).min, (Vec3{-2, -2, -2}));
  EXPECT_EQ(bfx::GrowBox(box, 2).max, (Vec3{3, 3, 3}));
}

TEST_F(PlannerQueriesTest, TheFilterMatchesOwnerMasksAnyOrAllAndAllowsFlaggedAreas) {
  std::vector<bfx::Area*> areas =
      Load("tile layer 0\narea owner 0x6 restricted flags 0x10 0,0,0 1,0,0 0,1,0\narea 5,0,0 6,0,0 5,1,0\n");
  const bfx::Area& pen = *areas[0];
  const bfx::Area& plain = *areas[1];
  struct Case {
    int32_t matchAll;
    int32_t blockMask;
    uint32_t allowedFlags;
    bool mask;
    bool flags;
    bool passable;
  };
  // With matchAll 0 one shared bit is enough: 0x6 and 0x2. With matchAll 1, 0x6 matches but 0x3
  // does not, as it shares only bit 1 with the owner. An empty block mask matches nothing. The pen
  // is restricted, so a mask match closes it, and its flag 0x10 must be among the allowed ones as
  // well.
  const Case cases[] = {
      {0, 0x2, 0x10, true, true, false},  {0, 0x1, 0x10, false, true, true},
      {1, 0x6, 0x30, true, true, false},  {1, 0x3, 0x10, false, true, true},
      {0, 0x0, 0x10, false, true, true},  {0, 0x1, 0x01, false, false, false},
      {1, 0x10006, 0x10, true, true, false},  // only the low 16 bits of the block mask count
  };
  for (const Case& c : cases) {
    bfx::AreaFilter filter;
    filter.matchAll = c.matchAll;
    filter.blockMask = c.blockMask;
    filter.allowedFlags = c.allowedFlags;
    EXPECT_EQ(bfx::PassesMaskTest(pen, filter), c.mask) << c.blockMask;
    EXPECT_EQ(bfx::PassesFlagTest(pen, filter), c.flags) << c.blockMask;
    EXPECT_EQ(bfx::IsPassable(pen, filter), c.passable) << c.blockMask;
    EXPECT_TRUE(bfx::IsPassable(plain, filter)) << "no owner, no flags";
  }
}

TEST_F(PlannerQueriesTest, StampsRunToTheirLastValueThenClearEveryAreaAndStartAgain) {
  bfx::Area& area = *Load("tile layer 0\ngrid 0 0 0 1 1 100\n")[0];
  bfx::PlannerInstance& instance = *bfx::GetPlannerInstance();
  EXPECT_EQ(instance.NewSearchStamp(), 1u);
  EXPECT_EQ(instance.searchRunning, 1);
  instance.EndSearch();
  EXPECT_EQ(instance.searchRunning, 0);
  // Puts the counter one step before its last value, so the next stamp is 0xFFFF and the one after
  // it has to start again.
  instance.searchStamp = 0xFFFE;
  EXPECT_EQ(instance.NewSearchStamp(), 0xFFFFu);
  // Marks the area as visited by the last search. Stamps are reused after the wrap, so a mark left
  // on an area could equal a later search's stamp and make it look visited already; hence the
  // clearing before 1 is given out again.
  area.searchWord |= 0xFFFF;
  EXPECT_EQ(instance.NewSearchStamp(), 1u);
  EXPECT_EQ(area.searchWord & bfx::kAreaStampMask, 0u);
  EXPECT_EQ((area.searchWord & bfx::kAreaTileMask) >> bfx::kAreaTileShift, 0u);
}

TEST_F(PlannerQueriesTest, TheNearestWallIsTheClosestEdgeTheRequestCannotCross) {
  // Three cells west to east: plain, restricted for owner bit 0, flagged 0x2.
  const std::vector<bfx::Area*> areas = Load(
      "tile layer 0\ngrid 0 0 0 1 1 100\ngrid 100 0 0 1 1 100 restricted owner 0x1\ngrid 200 0 0 1 1 100 flags 0x2\n");
  const bfx::AreaHandle west = bfx::AreaHandle::To(areas[0], &DefaultPlanner());
  const bfx::AreaHandle middle = bfx::AreaHandle::To(areas[1], &DefaultPlanner());
  struct Case {
    const char* what;
    const bfx::AreaHandle* area;
    Vec3 point;
    float radius;
    int32_t blockMask;
    uint32_t allowedFlags;
    bool clear;
    Vec3 wall;
  };
  // From (90, 50) the open east edge is 10 away but the walls at y = 0 and 100 are 50, so a radius
  // of 40 is clear until the filter closes the neighbour. From (190, 50) a radius of 60 reaches
  // both of those walls, equally far, and the south one is reported. For the point off the area
  // the distance counts from its nearest spot on it, (0, 50, 0), so a radius of 10 finds the wall.
  const Case cases[] = {
      {"radius 0", &west, {50, 50, 0}, 0.0f, 0, 0, true, {50, 50, 0}},
      {"the west wall", &west, {20, 50, 0}, 30.0f, 0, 0, false, {0, 50, 0}},
      {"open to the east", &west, {90, 50, 0}, 40.0f, 0, 0, true, {90, 50, 0}},
      {"a restricted neighbour", &west, {90, 50, 0}, 40.0f, 0x1, 0, false, {100, 50, 0}},
      {"a flagged neighbour", &middle, {190, 50, 0}, 40.0f, 0, 0x1, false, {200, 50, 0}},
      {"an allowed flagged neighbour", &middle, {190, 50, 0}, 40.0f, 0, 0x2, true, {190, 50, 0}},
      {"the far side of a flood", &middle, {190, 50, 0}, 60.0f, 0, 0x2, false, {190, 0, 0}},
      {"from a point off the area", &west, {-40, 50, 0}, 10.0f, 0, 0, false, {0, 50, 0}},
  };
  for (const Case& c : cases) {
    bfx::AreaFilter filter;
    filter.blockMask = c.blockMask;
    filter.allowedFlags = c.allowedFlags;
    bfx::NearestWallResult result;
    EXPECT_EQ(bfx::FindNearestWall(Space(), *c.area, c.point, c.radius, filter, &result), c.clear) << c.what;
    // hit repeats the return value, 1 when no wall lies within the radius. The wall field then
    // holds the query point, so it marks a wall only when the answer is false.
    EXPECT_EQ(result.hit, c.clear ? 1 : 0) << c.what;
    EXPECT_EQ(result.wall, c.wall) << c.what;
  }
}

TEST_F(PlannerQueriesTest, TheNearestWallAnswersInWorldCoordinatesAndFalseWithoutAnArea) {
  bfx::PlacementRecord placement;
  // The cell now covers x from 1000 to 1100 in the world, so its west wall is 10 from the query
  // point.
  placement.position = {1000.0f, 0.0f, 0.0f};
  const std::vector<bfx::Area*> areas = Load("tile layer 0\ngrid 0 0 0 1 1 100\n", placement);
  bfx::AreaHandle area = bfx::AreaHandle::To(areas[0], &DefaultPlanner());
  bfx::NearestWallResult result;
  EXPECT_FALSE(bfx::FindNearestWallInCurrentSpace(area, {1010, 50, 0}, 20.0f, bfx::AreaFilter{}, &result));
  EXPECT_EQ(result.nearest, (Vec3{1010, 50, 0}));
  EXPECT_EQ(result.wall, (Vec3{1000, 50, 0}));
  // Without an area the answer is false too, but the wall is the query point and not a real one;
  // the values of the call before do not linger.
  EXPECT_FALSE(bfx::FindNearestWall(Space(), bfx::AreaHandle{}, {1010, 50, 0}, 20.0f, bfx::AreaFilter{}, &result));
  EXPECT_EQ(result.hit, 0);
  EXPECT_EQ(result.wall, (Vec3{1010, 50, 0}));
}

TEST_F(PlannerQueriesTest, TheLayersInUseAreThoseHoldingATileInAnySpacesPlanner) {
  EXPECT_EQ(bfx::LayersInUse(), 0u);
  // One resource can hold tiles for several layers; here it sets bits 7 and 31 of the mask, the
  // latter being its top bit.
  bfx::ResourceHandle upper = Add(ImageOf(
      packer::WriteNavMesh(Source("tile layer 7\ngrid 0 0 0 1 1 100\ntile layer 31\ngrid 0 0 0 1 1 100\n"),
                           WordOrder::kLittle),
      WordOrder::kLittle));
  EXPECT_EQ(bfx::LayersInUse(), (1u << 7) | (1u << 31));
  bfx::RemoveResource(&upper);
  EXPECT_EQ(bfx::LayersInUse(), 0u) << "an emptied layer is not in use";
  // The layer object outlives its last tile, so a layer that is not null may still be empty.
  EXPECT_NE(Layer(7), nullptr);
}

}  // namespace
