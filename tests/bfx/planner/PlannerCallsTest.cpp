// The planner's public calls in world coordinates: areas near a point, the nearest one,
// the clearance test, the navprobe (distances 0, negative and huge, a wall, a NaN direction,
// its route, a dead start) and polyline routes on a layer, from an area and between areas
// (an unreachable end, unconnected areas, the exact requested start, the counter).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/planner/NavProbe.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PlannerQueries.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/system/World.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;
using Areas = std::vector<bfx::Area*>;

// Calls the planner from outside, with a space or area handle and world positions, on tiles of a
// few square cells whose distances can be worked out by hand. Load returns the cells in source
// order, and the tests use those pointers to make start handles and to check which area came back.
// Routes arrive in resource handles and carry ids from a counter in the planner instance, so ids
// are compared with the counter's value read beforehand. Many cases reuse one result or handle on
// purpose, to show what a failing call does to its old contents.
class PlannerCallsTest : public test::PlannerMeshFixture {
 protected:
  Areas Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    // The last slot is the tile just added as long as a test only adds tiles to layer 0.
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  static const bfx::ResourceHandle& Space() { return bfx::g_system->world->defaultSpaceHandle; }
  static bfx::AreaHandle HandleOf(bfx::Area* area) { return bfx::AreaHandle::To(area, &DefaultPlanner()); }
  static const bfx::PolylinePath& PathOf(const bfx::ResourceHandle& handle) {
    // The cast checks nothing, so the handle must hold a live polyline path. Tests assert
    // PolylinePath::IsValid before they come here.
    return *static_cast<const bfx::PolylinePath*>(handle.Resolve());
  }
};

// Three cells in a row, x from 0 to 300 and y from 0 to 100 at height 0. The edges at x = 100 and
// x = 200 are open; the outline is wall.
constexpr char kHall[] = "tile layer 0\ngrid 0 0 0 3 1 100\n";

TEST_F(PlannerCallsTest, AreasNearAPointComeAsHandlesAndNothingForACountOfZeroOrAMissingLayer) {
  const Areas a = Load(kHall);
  bfx::AreaHandle found[3];
  // From the middle of the centre cell both neighbours begin 50 away, so a radius of 80 finds all
  // three cells and one of 20 only the centre cell.
  EXPECT_EQ(bfx::FindAreasInRadius(Space(), {150, 50, 0}, 0, {}, 80.0f, 3, found), 3);
  EXPECT_EQ(bfx::FindAreasInRadius(Space(), {150, 50, 0}, 0, {}, 20.0f, 3, found), 1);
  EXPECT_EQ(found[0].GetArea(), a[1]);
  // A fresh handle, so that a write by one of the calls that should find nothing would show.
  bfx::AreaHandle untouched[1];
  EXPECT_EQ(bfx::FindAreasInRadius(Space(), {150, 50, 0}, 0, {}, 80.0f, 0, untouched), 0);
  EXPECT_FALSE(untouched[0].IsValid());
  EXPECT_EQ(bfx::FindAreasInRadius(Space(), {150, 50, 0}, 1, {}, 80.0f, 3, untouched), 0) << "a layer without tiles";
  EXPECT_EQ(bfx::FindAreasInRadius(Space(), {150, 50, 0}, 32, {}, 80.0f, 3, untouched), 0);
  EXPECT_EQ(bfx::FindAreasInRadius(bfx::ResourceHandle{}, {150, 50, 0}, 0, {}, 80.0f, 3, untouched), 0);

  bfx::AreaHandle closest;
  bfx::FindClosestArea(&closest, Space(), {900, 50, 0}, 0, {});
  EXPECT_EQ(closest.GetArea(), a[2]) << "at any distance";
  // The handle still holds the area of the call before; a search that finds nothing has to clear
  // it.
  bfx::FindClosestArea(&closest, Space(), {900, 50, 0}, 5, {});
  EXPECT_FALSE(closest.IsValid());
}

TEST_F(PlannerCallsTest, TheClearanceTestFindsTheNearestWallAroundThePointsSpotOnItsArea) {
  Load(kHall);
  bfx::ClearanceResult result;
  // The walls at y = 0 and y = 100 are 50 away, outside the radius of 40. The point hangs 30 above
  // the floor, and the test is made from the spot below it.
  EXPECT_TRUE(bfx::TestClearance(Space(), {150, 50, 30}, 40.0f, 0, {}, &result));
  EXPECT_EQ(result.clear, 1);
  EXPECT_EQ(result.snapped, (bfx::Vec3{150, 50, 0}));
  EXPECT_EQ(result.wall, (bfx::Vec3{150, 50, 30})) << "no wall: the query point";
  // Now the north wall is 20 away, within the radius.
  EXPECT_FALSE(bfx::TestClearance(Space(), {150, 80, 0}, 40.0f, 0, {}, &result));
  EXPECT_EQ(result.clear, 0);
  EXPECT_EQ(result.wall, (bfx::Vec3{150, 100, 0}));
  // The result pointer may be null here; the answer then comes from the return value alone.
  EXPECT_FALSE(bfx::TestClearance(Space(), {150, 50, 0}, 40.0f, 3, {}, nullptr)) << "no area on the layer";
}

TEST_F(PlannerCallsTest, ANavProbeClampsItsDistanceAndStopsOnTheWallItMeets) {
  const Areas a = Load(kHall);
  struct Case {
    float distance;
    float x;
    uint8_t hit;
  };
  // Zero and negative distances both leave the probe at x = 50. 120 crosses into the second cell
  // and ends at 170 without a hit. The huge distance runs to the east wall at 300, so the distance
  // reported is 250, the way really covered, and the edge is 1, the east side of the last cell.
  for (const Case& c : {Case{0.0f, 50.0f, 0}, Case{-30.0f, 50.0f, 0}, Case{120.0f, 170.0f, 0}, Case{1.0e20f, 300.0f, 1}}) {
    bfx::NavProbeResult probe;
    bfx::NavProbe(HandleOf(a[0]), {50, 50, 20}, {1, 0, 0}, c.distance, {}, &probe);
    EXPECT_FLOAT_EQ(probe.point.x, c.x) << c.distance;
    EXPECT_EQ(probe.point.z, 0.0f);
    EXPECT_EQ(probe.hit, c.hit) << c.distance;
    EXPECT_FLOAT_EQ(probe.distance, c.x - 50.0f) << c.distance;
    EXPECT_EQ(probe.hitEdge, c.hit != 0 ? 1 : -1);
  }
  bfx::NavProbeResult probe;
  // This form takes a space and a layer and finds the starting area by itself, here the third
  // cell.
  bfx::NavProbe(Space(), {250, 50, 0}, {0, -1, 0}, 500.0f, 0, {}, &probe);
  EXPECT_EQ(probe.hit, 1);
  EXPECT_EQ(probe.area.GetArea(), a[2]);
  EXPECT_EQ(probe.hitEdge, 0) << "the south edge";
  EXPECT_FLOAT_EQ(probe.distance, 50.0f);
}

TEST_F(PlannerCallsTest, ANavProbeLeavesAResultAloneForANanDirectionAndResetsItForADeadStart) {
  const Areas a = Load(kHall);
  bfx::NavProbeResult probe;
  // Marker values: they must survive the NaN direction, and must be gone after the dead start,
  // which writes the requested start and a distance of 0.
  probe.point = {1, 2, 3};
  probe.distance = 9.0f;
  bfx::NavProbe(HandleOf(a[0]), {50, 50, 0}, {std::nanf(""), 0, 0}, 100.0f, {}, &probe);
  EXPECT_EQ(probe.point, (bfx::Vec3{1, 2, 3}));
  EXPECT_EQ(probe.distance, 9.0f);
  bfx::NavProbe(bfx::AreaHandle{}, {50, 50, 0}, {1, 0, 0}, 100.0f, {}, &probe);
  EXPECT_EQ(probe.point, (bfx::Vec3{50, 50, 0}));
  EXPECT_EQ(probe.distance, 0.0f);
  EXPECT_EQ(probe.hitEdge, -1);
  EXPECT_FALSE(probe.area.IsValid());
  bfx::NavProbe(bfx::ResourceHandle{}, {70, 50, 0}, {1, 0, 0}, 100.0f, 0, {}, &probe);
  EXPECT_EQ(probe.point, (bfx::Vec3{70, 50, 0}));
}

TEST_F(PlannerCallsTest, ANavProbeThatWantsItsRouteGetsOneWalkPerCrossedAreaUnderTheNextPolylineId) {
  const Areas a = Load(kHall);
  const int32_t before = bfx::GetPlannerInstance()->polylineCounter;
  bfx::NavProbeResult probe;
  // wantPath is an input inside the result and has to be set before the call. From x = 50 to 250
  // the walks are 50, 100 and 50 long, one for each cell.
  probe.wantPath = 1;
  bfx::NavProbe(HandleOf(a[0]), {50, 50, 0}, {1, 0, 0}, 200.0f, {}, &probe);
  ASSERT_TRUE(bfx::PolylinePath::IsValid(probe.route));
  EXPECT_EQ(PathOf(probe.route).GetEntries().Count(), 3);
  EXPECT_EQ(PathOf(probe.route).GetId(), before + 1);
  EXPECT_FLOAT_EQ(bfx::PolylinePath::GetLength(probe.route), 200.0f);
  // This handle is the last one to the route, so resetting it frees the path and the planner's
  // count returns to 0.
  probe.route.Reset();
  EXPECT_EQ(DefaultPlanner().GetPolylinePathCount(), 0);
}

TEST_F(PlannerCallsTest, APolylineOnALayerStartsAtTheRequestedStartAndEndsWhereTheStartCanReach) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 3 1 100\ngrid 600 0 0 1 1 100\n");
  const int32_t before = bfx::GetPlannerInstance()->polylineCounter;
  bfx::ResourceHandle route;
  bfx::FindPolylinePath(&route, Space(), {50, 50, 0}, {250, 60, 0}, 0, {}, bfx::PolylineOptions{});
  ASSERT_TRUE(bfx::PolylinePath::IsValid(route));
  EXPECT_EQ(PathOf(route).GetId(), before + 1);
  EXPECT_EQ(PathOf(route).GetEntries()[0].start, (bfx::Vec3{50, 50, 0})) << "exactly the requested start";
  EXPECT_FLOAT_EQ(bfx::PolylinePath::GetLength(route), std::sqrt(200.0f * 200.0f + 100.0f));
  // The island at x = 600 cannot be reached: the route ends on the nearest area that can.
  bfx::FindPolylinePath(&route, Space(), {50, 50, 0}, {650, 50, 0}, 0, {}, bfx::PolylineOptions{});
  ASSERT_TRUE(bfx::PolylinePath::IsValid(route));
  // The reference points into the path that route holds, so it must not be used once the next call
  // has written to route.
  const bfx::PolylinePath& reachable = PathOf(route);
  EXPECT_EQ(reachable.GetEntries()[reachable.GetEntries().Count() - 1].end, (bfx::Vec3{300, 50, 0}));
  EXPECT_EQ(reachable.GetEntries()[reachable.GetEntries().Count() - 1].area->GetArea(), a[2]);
  bfx::FindPolylinePath(&route, bfx::ResourceHandle{}, {50, 50, 0}, {250, 60, 0}, 0, {}, bfx::PolylineOptions{});
  EXPECT_FALSE(route.IsValid()) << "no space: no target";
  // Three calls have been made since the counter was read, and the one without a space used up an
  // id too.
  EXPECT_EQ(bfx::GetPlannerInstance()->polylineCounter, before + 3);
  bfx::FindPolylinePath(&route, Space(), {50, 50, 0}, {250, 60, 0}, 7, {}, bfx::PolylineOptions{});
  ASSERT_TRUE(route.IsValid()) << "a layer without tiles: an empty path";
  // The handle has a target, but the path behind it has no route. Checking the handle alone is
  // therefore not enough before reading entries.
  EXPECT_FALSE(bfx::PolylinePath::IsValid(route));
}

TEST_F(PlannerCallsTest, APolylineFromOrBetweenAreasNeedsLiveConnectedAreas) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 3 1 100\ngrid 600 0 0 1 1 100\n");
  bfx::ResourceHandle route;
  bfx::FindPolylinePath(&route, HandleOf(a[0]), {50, 50, 0}, {250, 50, 0}, {}, bfx::PolylineOptions{});
  EXPECT_TRUE(bfx::PolylinePath::IsValid(route));
  bfx::FindPolylinePath(&route, bfx::AreaHandle{}, {50, 50, 0}, {250, 50, 0}, {}, bfx::PolylineOptions{});
  EXPECT_FALSE(route.IsValid());
  bfx::FindPolylinePath(&route, HandleOf(a[0]), {50, 50, 0}, HandleOf(a[2]), {250, 50, 0}, {},
                        bfx::PolylineOptions{1, 0});
  ASSERT_TRUE(bfx::PolylinePath::IsValid(route));
  EXPECT_EQ(PathOf(route).GetEntries().Count(), 3);
  // Unlike the search on a layer, which ends at the nearest area it can reach, a request between
  // two given areas yields nothing when they are not connected.
  bfx::FindPolylinePath(&route, HandleOf(a[0]), {50, 50, 0}, HandleOf(a[3]), {650, 50, 0}, {}, bfx::PolylineOptions{});
  EXPECT_FALSE(route.IsValid()) << "not connected: no target";
}

TEST_F(PlannerCallsTest, AStraightPathAskedForIsKeptUnlessItCrossesCostlyGroundThatASearchedPathBeats) {
  for (const int cost : {4, 2}) {
    SCOPED_TRACE(cost);
    Create(bfx::SystemParams{kUnitLength});
    bfx::RegisterPlanner();
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
    // A 3 x 3 grid whose middle cell costs more.
    const Areas a = Load("tile layer 0\ngrid 0 0 0 3 1 100\ngrid 0 100 0 1 1 100\ngrid 100 100 0 1 1 100 cost " +
                         std::to_string(cost) + "\ngrid 200 100 0 1 1 100\ngrid 0 200 0 3 1 100\n");
    // The caller owns the returned path and has to delete it.
    bfx::Path* plain = bfx::PlanAreaPath(*Layer(0), {50, 50, 0}, a[0], {250, 50, 0}, a[2], {}, bfx::PolylineOptions{1, 0});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetCount(), 3) << "along the plain bottom row";
    delete plain;
    bfx::Path* path = bfx::PlanAreaPath(*Layer(0), {50, 150, 0}, a[3], {250, 150, 0}, a[5], {}, bfx::PolylineOptions{1, 0});
    ASSERT_NE(path, nullptr);
    // Straight through the middle costs 2 x 1251 at factor 4, 2 x 751 at factor 2; round it 4 x 501.
    EXPECT_EQ(path->GetCount(), cost == 4 ? 5 : 3);
    delete path;
  }
}

}  // namespace
