// An area path pulled taut into path points: a one-area path straight to the goal, a
// straight corridor's portal crossings, a bend's corner on a wall vertex that no reroute
// moves, a path swung round an inner vertex unless the other side costs more, broken
// corridors and links the filter refuses, a link's entry and exit, a strip entered where
// the line meets it, and random meshes whose lines keep to their areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bfx/planner/corridor/CorridorPortals.h"
#include "bfx/planner/corridor/CorridorSmoothing.h"
#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/PlannerLinks.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/search/AreaPathSearch.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;
using Areas = std::vector<bfx::Area*>;

// Builds small flat meshes from text, pulls a route of areas through them taut with
// `FindCorridorCorners`, and checks the path points that come back. `Load` turns the text into a
// tile's areas, `Smooth` runs the call on a copy of the route and returns both the points and the
// route as the call left it, and `ExpectPoints` compares the points with rows of this type. Some
// tests call `BuildPortals` directly to look at the portals between the areas. The last test takes
// its routes from `FindAreaPath` and checks properties that must hold for whatever mesh was
// rolled, instead of fixed points.
struct Expected {
  bfx::Vec3 position;
  int32_t kind;
};

class CorridorSmoothingTest : public test::PlannerMeshFixture {
 protected:
  // Reads back the tile in the layer's last slot, so it counts on the tile just added being the
  // highest one. The check on `Add` is an EXPECT because gtest's ASSERT macros need a function
  // that returns void.
  Areas Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  // Sets only the link kinds and leaves the rest of the filter at its defaults. With no argument
  // every bit is set, so a link with any kind bit passes.
  static bfx::AreaFilter Kinds(uint32_t kinds = 0xFFFFFFFFu) {
    bfx::AreaFilter filter;
    filter.linkKinds = kinds;
    return filter;
  }
  // Runs the smoothing over `route`; the route as it came back goes to `after`.
  static bool Smooth(const Areas& route, const bfx::Vec3& start, const bfx::Vec3& goal, bool reroute,
                     std::vector<bfx::PathPoint>* points, Areas* after = nullptr,
                     const bfx::AreaFilter& filter = Kinds()) {
    // The smoothing may swap areas in the list it is given, so it works on this copy. A test can
    // then pass the same route with and without rerouting and compare `after` with what it passed.
    bfx::AreaList path(bfx::kCategoryPaths);
    for (bfx::Area* area : route) path.Push(area);
    bfx::PathPointList out(bfx::kCategoryPaths);
    const bool found = bfx::FindCorridorCorners(start, goal, &path, filter, reroute, &out);
    // Copied even when the call fails, replacing what an earlier call left. An empty `points`
    // after a failure therefore shows that the call wrote nothing.
    points->assign(out.begin(), out.end());
    if (after != nullptr) after->assign(path.begin(), path.end());
    return found;
  }
  static void ExpectPoints(const std::vector<bfx::PathPoint>& points, const std::vector<Expected>& expected) {
    // A wrong count leaves only this helper, since ASSERT returns from the function it stands in.
    // The calling test carries on.
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_NEAR(points[i].position.x, expected[i].position.x, 1e-3f) << i;
      EXPECT_NEAR(points[i].position.y, expected[i].position.y, 1e-3f) << i;
      EXPECT_EQ(points[i].kind, expected[i].kind) << i;
      // The goal mark must be 1 on the last point and 0 on those before it. Height is not
      // compared, as the meshes here lie flat at z = 0.
      EXPECT_EQ(points[i].goal, i + 1 == points.size() ? 1 : 0) << i;
    }
  }
};

// A 2 x 2 grid: A (south-west), B (south-east), C (north-west), D (north-east), all meeting
// at the inner vertex (100, 100).
std::string Grid(const std::string& northWest = "") {
  // The areas come out in the order A, B, C, D, as indices 0 to 3. `northWest` is glued to the end
  // of C's line, so it needs its own leading space: " cost 3" changes C alone.
  return "tile layer 0\ngrid 0 0 0 2 1 100\ngrid 0 100 0 1 1 100" + northWest + "\ngrid 100 100 0 1 1 100\n";
}

TEST_F(CorridorSmoothingTest, OneAreaRunsStraightToTheGoalAndBuildsNoPortals) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\n");
  std::vector<bfx::PathPoint> points;
  ASSERT_TRUE(Smooth({a[0]}, {10, 10, 0}, {90, 60, 0}, true, &points));
  ExpectPoints(points, {{{10, 10, 0}, bfx::kPathPointPlain}, {{90, 60, 0}, bfx::kPathPointPlain}});
  EXPECT_EQ(points[1].area, a[0]);
  bfx::AreaList one(bfx::kCategoryPaths);
  one.Push(a[0]);
  bfx::PortalList portals(bfx::kCategoryPaths);
  EXPECT_TRUE(bfx::BuildPortals({10, 10, 0}, {90, 60, 0}, one, Kinds(), &portals));
  // Longer routes end their list with a portal for the goal. A route of one area does not get even
  // that one, yet the build still counts as a success.
  EXPECT_EQ(portals.Count(), 0);
}

TEST_F(CorridorSmoothingTest, AStraightCorridorGivesTheStartEachPortalCrossingAndTheGoal) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 4 1 100\n");
  std::vector<bfx::PathPoint> points;
  ASSERT_TRUE(Smooth(a, {50, 20, 0}, {350, 80, 0}, false, &points));
  // The line climbs 60 over 300, or 0.2 per unit. From y = 20 at x = 50 it meets the edges at x =
  // 100, 200 and 300 at y = 30, 50 and 70. Four areas give three crossings, plus the start and the
  // goal.
  ExpectPoints(points, {{{50, 20, 0}, 0}, {{100, 30, 0}, 0}, {{200, 50, 0}, 0}, {{300, 70, 0}, 0}, {{350, 80, 0}, 0}});
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(points[i + 1].area, a[i]) << "each crossing in the area before it";
}

TEST_F(CorridorSmoothingTest, ABendTurnsAtItsWallVertexWhichNoRerouteMoves) {
  // Cells (0,0), (1,0), (1,1): the vertex (100, 100) touches the hole at (0,1).
  const Areas a = Load("tile layer 0\ngrid 0 0 0 2 2 100 holes 0,1\n");
  // The direct line climbs 1.5 per unit and would reach y = 100 at x = 83.3, inside the hole, so
  // it has to turn at (100, 100). Both portals end at that vertex, but it is listed once.
  for (bool reroute : {false, true}) {
    std::vector<bfx::PathPoint> points;
    Areas after;
    ASSERT_TRUE(Smooth({a[0], a[1], a[2]}, {50, 50, 0}, {130, 170, 0}, reroute, &points, &after));
    SCOPED_TRACE(reroute);
    ExpectPoints(points, {{{50, 50, 0}, 0}, {{100, 100, 0}, 0}, {{130, 170, 0}, 0}});
    EXPECT_EQ(after, (Areas{a[0], a[1], a[2]})) << reroute;
  }
}

TEST_F(CorridorSmoothingTest, ALineCaughtOnAnInnerVertexReroutesRoundItsOtherSideUnlessThatCostsMore) {
  const bfx::Vec3 start{10, 90, 0};
  const bfx::Vec3 goal{110, 190, 0};
  {
    const Areas g = Load(Grid());
    std::vector<bfx::PathPoint> points;
    Areas after;
    ASSERT_TRUE(Smooth({g[0], g[1], g[3]}, start, goal, false, &points, &after));
    // Without rerouting the line bends at the vertex; B's portal to D shares it and adds no point.
    ExpectPoints(points, {{start, 0}, {{100, 100, 0}, 0}, {goal, 0}});
    ASSERT_TRUE(Smooth({g[0], g[1], g[3]}, start, goal, true, &points, &after));
    EXPECT_EQ(after, (Areas{g[0], g[2], g[3]})) << "through C instead of B";
    // The direct line is y = x + 80. It leaves A through y = 100 at x = 20 and leaves C through x
    // = 100 at y = 180, so it never enters B and needs no bend once C is in the route.
    ExpectPoints(points, {{start, 0}, {{20, 100, 0}, 0}, {{100, 180, 0}, 0}, {goal, 0}});
  }
  // The second mesh covers the same ground as the first, so it is loaded into a system set up
  // afresh and not beside the other.
  Create(bfx::SystemParams{kUnitLength});
  bfx::RegisterPlanner();
  bfx::Start();
  bfx::g_system->multicore->SetMulticore(false);
  const Areas g = Load(Grid(" cost 3"));
  std::vector<bfx::PathPoint> points;
  Areas after;
  ASSERT_TRUE(Smooth({g[0], g[1], g[3]}, start, goal, true, &points, &after));
  // The way through C is still the shorter one, about 141 against 181 round the vertex. It is C's
  // cost, not length, that keeps the route in B.
  EXPECT_EQ(after, (Areas{g[0], g[1], g[3]})) << "C costs more than B";
  ExpectPoints(points, {{start, 0}, {{100, 100, 0}, 0}, {goal, 0}});
}

TEST_F(CorridorSmoothingTest, AStaircaseOfAreasIsReroutedRoundEveryInnerVertexUntilTheLineRunsStraight) {
  const Areas g = Load("tile layer 0\ngrid 0 0 0 4 4 100\n");
  // Areas are numbered along each row first, so cell(2, 1) is 1 * 4 + 2 = 6.
  const auto cell = [&](int column, int row) { return g[static_cast<size_t>(row * 4 + column)]; };
  const Areas stairs{cell(0, 0), cell(1, 0), cell(1, 1), cell(2, 1), cell(2, 2), cell(3, 2), cell(3, 3)};
  const bfx::Vec3 start{30, 60, 0};
  const bfx::Vec3 goal{370, 340, 0};
  std::vector<bfx::PathPoint> points;
  Areas after;
  ASSERT_TRUE(Smooth(stairs, start, goal, true, &points, &after));
  // The exact route is left open because the line passes through the vertex (200, 200), where
  // either side serves equally well. It must differ from the stairs, though: the line meets y =
  // 100 at x = 78.6, so it goes through cell (0, 1) and not (1, 0).
  EXPECT_NE(after, stairs);
  EXPECT_EQ(after.front(), stairs.front());
  EXPECT_EQ(after.back(), stairs.back());
  // Rerouting must leave a connected corridor, so each area has to have the next one as a
  // neighbour across one of its edges.
  for (size_t i = 0; i + 1 < after.size(); ++i) {
    bool joined = false;
    for (uint32_t e = 0; e < after[i]->EdgeCount(); ++e) joined |= after[i]->Edges()[e].neighbour.Get() == after[i + 1];
    EXPECT_TRUE(joined) << i;
  }
  // Every point lies on the straight line: no corner is left.
  const bfx::Vec3 line = goal - start;
  for (const bfx::PathPoint& point : points) {
    const bfx::Vec3 offset = point.position - start;
    // The cross product is the distance from the line times the line's length, here about 440. A
    // tolerance of 1 thus allows a point to lie only about 0.002 off the line.
    EXPECT_NEAR(offset.x * line.y - offset.y * line.x, 0.0f, 1.0f) << point.position.x << "," << point.position.y;
  }
}

TEST_F(CorridorSmoothingTest, ACorridorBrokenByAGapOrByALinkTheFilterRefusesFailsWithNothingWritten) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\n");
  std::vector<bfx::PathPoint> points;
  EXPECT_FALSE(Smooth({a[0], a[1]}, {50, 50, 0}, {550, 50, 0}, true, &points));
  EXPECT_TRUE(points.empty());
  bfx::LinkDat params;
  // The link's kind 0x2 shares no bit with the filter 0x1, which refuses it, and does share one
  // with 0x2, which lets it through.
  params.m_mask = 0x2;
  bfx::ResourceHandle link;
  bfx::CreateLink(&link, {50, 50, 0}, {550, 50, 0}, params);
  EXPECT_FALSE(Smooth({a[0], a[1]}, {50, 50, 0}, {550, 50, 0}, true, &points, nullptr, Kinds(0x1)));
  EXPECT_TRUE(points.empty());
  bfx::AreaList pair(bfx::kCategoryPaths);
  pair.Push(a[0]);
  pair.Push(a[1]);
  bfx::PortalList portals(bfx::kCategoryPaths);
  EXPECT_FALSE(bfx::BuildPortals({50, 50, 0}, {550, 50, 0}, pair, Kinds(0x1), &portals));
  EXPECT_EQ(portals.Count(), 0);
  // The same pair of areas now builds, which shows that the link is in place and that the failures
  // above came from the filter. The list can be reused because the failed build left it empty.
  EXPECT_TRUE(bfx::BuildPortals({50, 50, 0}, {550, 50, 0}, pair, Kinds(0x2), &portals));
  EXPECT_EQ(portals.Count(), 2) << "the link, then the goal";
}

TEST_F(CorridorSmoothingTest, ALinkInThePathGivesAPointAtItsEntryAndOneAtItsExit) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\n");
  bfx::ResourceHandle link;
  bfx::CreateLink(&link, {50, 50, 0}, {550, 50, 0}, bfx::LinkDat());
  std::vector<bfx::PathPoint> points;
  ASSERT_TRUE(Smooth({a[0], a[1]}, {20, 20, 0}, {580, 80, 0}, true, &points));
  ExpectPoints(points, {{{20, 20, 0}, bfx::kPathPointPlain},
                        {{50, 50, 0}, bfx::kPathPointLinkEntry},
                        {{550, 50, 0}, bfx::kPathPointLinkExit},
                        {{580, 80, 0}, bfx::kPathPointPlain}});
  ASSERT_NE(points[1].halfLink, nullptr);
  EXPECT_EQ(points[1].halfLink->link, link.Resolve());
  // The entry belongs to the area being left and the exit to the area being reached, although both
  // points come from the one link.
  EXPECT_EQ(points[1].area, a[0]);
  EXPECT_EQ(points[2].area, a[1]);
}

TEST_F(CorridorSmoothingTest, AStripIsEnteredWhereTheLineMeetsItGivenEitherWayRound) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 500 0 0 1 1 100\n");
  const bfx::LinkSegment north{{50, 80, 0}, {50, 20, 0}};
  const bfx::LinkSegment south{{50, 20, 0}, {50, 80, 0}};
  // The two segments are the same strip with its ends swapped. The line along y = 50 must cross at
  // the same place whichever end is named first. The exit is the entry moved by 500, so start
  // still pairs with start.
  for (const bfx::LinkSegment& entry : {south, north}) {
    SCOPED_TRACE(entry.start.y);
    bfx::ResourceHandle strip;
    bfx::CreateLinkStrip(&strip, entry, {entry.start + bfx::Vec3{500, 0, 0}, entry.end + bfx::Vec3{500, 0, 0}},
                         bfx::LinkDat());
    std::vector<bfx::PathPoint> points;
    ASSERT_TRUE(Smooth({a[0], a[1]}, {20, 50, 0}, {580, 50, 0}, false, &points));
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1].kind, bfx::kPathPointLinkEntry);
    EXPECT_NEAR(points[1].position.x, 50.0f, 0.5f);
    EXPECT_NEAR(points[1].position.y, 50.0f, 0.5f);
    EXPECT_EQ(points[2].kind, bfx::kPathPointLinkExit);
    EXPECT_NEAR(points[2].position.x, 550.0f, 0.5f);
    EXPECT_NEAR(points[2].position.y, 50.0f, 0.5f);
    // Without this the first strip would still join the two areas on the second pass, and the path
    // could take it in place of the one under test.
    bfx::DestroyLink(static_cast<bfx::LinkBase*>(strip.Resolve()));
  }
}

TEST_F(CorridorSmoothingTest, PortalFlagsTellSharedVerticesAndWhetherTheyTouchAWall) {
  const Areas g = Load(Grid());
  bfx::AreaList path(bfx::kCategoryPaths);
  for (int i : {0, 1, 3}) path.Push(g[static_cast<size_t>(i)]);
  bfx::PortalList portals(bfx::kCategoryPaths);
  ASSERT_TRUE(bfx::BuildPortals({10, 90, 0}, {110, 190, 0}, path, Kinds(), &portals));
  // Two crossings, A to B and B to D, then the goal.
  ASSERT_EQ(portals.Count(), 3);
  // A to B: the edge (100,0)-(100,100), its start on the border, its end the inner vertex.
  EXPECT_EQ(portals[0].flags, bfx::kPortalEndInterior);
  EXPECT_EQ(portals[0].start.y, 0.0f);
  // B to D: (200,100)-(100,100), ending where the portal before ended.
  EXPECT_EQ(portals[1].flags, bfx::kPortalSharesEnd | bfx::kPortalEndInterior);
  EXPECT_EQ(portals[2].kind, bfx::kPortalGoal);
  // Flat areas unfold onto themselves once the first portal runs along +y.
  EXPECT_FLOAT_EQ(portals[1].unfoldedStart.x, 200.0f);
  EXPECT_FLOAT_EQ(portals[1].unfoldedStart.y, 100.0f);
}

// Over random meshes: every pair of successive points lies in one area of the route (so
// the line between them does), and without rerouting the line is no longer than the one
// through the middles of the portals.
TEST_F(CorridorSmoothingTest, OverRandomMeshesThePointsStayInTheirAreasAndTheLineIsNoLongerThanThroughThePortalMiddles) {
  // The seed is fixed, and the standard defines this generator's output exactly, so the holes are
  // the same on each run.
  std::mt19937 random(11);
  std::ostringstream source;
  source << "tile layer 0\n";
  // Each row is a grid line of its own, so a hole's row number is always 0. Row 2 with cells 3 and
  // 7 left out reads "grid 0 200 0 9 1 100 holes 3,0 7,0". About one cell in five is dropped.
  for (int row = 0; row < 7; ++row) {
    source << "grid 0 " << row * 100 << " 0 9 1 100";
    std::string holes;
    for (int column = 0; column < 9; ++column) {
      if (random() % 5 == 0) holes += " " + std::to_string(column) + ",0";
    }
    source << (holes.empty() ? "" : " holes" + holes) << "\n";
  }
  const Areas a = Load(source.str());
  // Cells reach 50 from their centre, so an offset of at most 40 keeps the start and goal at least
  // 10 inside their areas.
  std::uniform_real_distribution<float> offset(-40.0f, 40.0f);
  int checked = 0;
  for (int pair = 0; pair < 60; ++pair) {
    bfx::Area* from = a[random() % a.size()];
    bfx::Area* to = a[random() % a.size()];
    const bfx::Vec3 start = from->centre + bfx::Vec3{offset(random), offset(random), 0};
    const bfx::Vec3 goal = to->centre + bfx::Vec3{offset(random), offset(random), 0};
    bfx::Path* found = bfx::FindAreaPath(start, from, goal, to, Kinds(), true);
    // The holes can cut parts of the mesh off from each other, so a pair without a route is
    // skipped and not counted as a failure.
    if (found == nullptr) continue;
    const Areas route(found->GetAreas().begin(), found->GetAreas().end());
    delete found;
    ++checked;
    // Adds up the way from the start through the middle of each shared edge to the goal. If both
    // ends fall in the same area the loop does not run, and the sum is just the straight distance.
    float throughMiddles = 0.0f;
    bfx::Vec3 at = start;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
      const bfx::AreaEdgeRef portal = bfx::FindEdgeTo(route[i], route[i + 1]);
      const bfx::Vec3 middle = (route[i]->Edges()[portal.index].vertex + portal.EndVertex()) * 0.5f;
      throughMiddles += bfx::Vec3Length(middle - at);
      at = middle;
    }
    throughMiddles += bfx::Vec3Length(goal - at);
    for (bool reroute : {false, true}) {
      SCOPED_TRACE(testing::Message() << pair << (reroute ? " rerouted" : ""));
      std::vector<bfx::PathPoint> points;
      Areas after;
      ASSERT_TRUE(Smooth(route, start, goal, reroute, &points, &after));
      ASSERT_GE(points.size(), 2u);
      EXPECT_EQ(points.front().position, start);
      EXPECT_EQ(points.back().position, goal);
      float length = 0.0f;
      for (size_t i = 0; i + 1 < points.size(); ++i) {
        // A point carries the area before it, so the piece from point i to i + 1 runs through the
        // area of point i + 1. The cells are convex, so checking both ends there covers the whole
        // piece.
        const bfx::Area& area = *points[i + 1].area;
        EXPECT_NE(std::find(after.begin(), after.end(), &area), after.end()) << i;
        for (const bfx::Vec3& p : {points[i].position, points[i + 1].position}) {
          bfx::Vec3 nearest;
          // For a point on the area the nearest point is the point itself, so the distance
          // measures how far it strays outside.
          bfx::ClosestPointOnArea(&nearest, area, p, nullptr);
          EXPECT_LT(bfx::Vec3Length(nearest - p), 1e-2f) << i;
        }
        length += bfx::Vec3Length(points[i + 1].position - points[i].position);
      }
      if (!reroute) {
        // The way through the middles crosses the same portals, so the taut line cannot be longer,
        // apart from rounding. A reroute may have replaced those portals, so the bound is tested
        // only without one.
        EXPECT_LE(length, throughMiddles + 1e-2f);
      }
    }
  }
  // Guards against a mesh so broken up that nearly every pair is skipped and the loop proves
  // little: more than half of the 60 pairs must have had a route.
  EXPECT_GT(checked, 30);
}

}  // namespace
