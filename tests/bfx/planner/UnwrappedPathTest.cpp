// The unwrapped window of a route: how far it reaches before and after the current area and
// where it stops (the count, the byte budget, a link), when it asks to be rebuilt, and the
// unfolded copies themselves: flat, joined only to their route neighbours, their matrices
// mapping them back onto the wall.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bfx/planner/corridor/UnwrappedPath.h"
#include "tests/bfx/planner/AreaRouteFixture.h"

namespace {

using bfx::UnwrappedPath;

class UnwrappedPathTest : public test::AreaRouteFixture {
 protected:
  // A corridor of `cells` rectangles along x, each with `extra` further vertices on its long
  // sides, so that its record grows by 48 bytes per extra vertex.
  static std::string Corridor(int cells, int extra) {
    std::ostringstream source;
    source << "tile layer 0\n";
    for (int c = 0; c < cells; ++c) {
      const int x0 = 100 * c;
      source << "area";
      for (int k = 0; k <= extra + 1; ++k) source << ' ' << x0 + 100 * k / (extra + 1) << ",0,0";
      for (int k = extra + 1; k >= 0; --k) source << ' ' << x0 + 100 * k / (extra + 1) << ",100,0";
      source << '\n';
    }
    return source.str();
  }
  static void ExpectNear(const bfx::Vec3& a, const bfx::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }
};

TEST_F(UnwrappedPathTest, TheWindowTakesUpToFiveAreasBeforeAndNineAfterAndSaysWhenItEndsShort) {
  bfx::Path* route = PathOf(Load(Corridor(30, 0)));
  struct Case {
    int32_t current;
    int32_t last;
    int32_t first;
    int32_t count;
    bool endsShort;
    bool fresh;
  };
  const Case cases[] = {
      {10, 29, 5, 15, true, true},    // five before, nine after: the count limit
      {25, 29, 20, 10, false, true},  // reaches the route's end
      {0, 29, 0, 10, true, true},     // nothing before the first area
      {3, 5, 0, 6, false, true},      // the last index given ends the window, not the route
      {7, 7, 2, 6, false, true},
  };
  for (const Case& c : cases) {
    UnwrappedPath* window = UnwrappedPath::Build(*route, c.current, c.last);
    ASSERT_NE(window, nullptr) << c.current;
    EXPECT_EQ(window->GetFirstIndex(), c.first) << c.current;
    EXPECT_EQ(window->GetWindow().GetCount(), c.count) << c.current;
    EXPECT_EQ(window->GetUnfolded().GetCount(), c.count) << c.current;
    EXPECT_EQ(window->GetCurrentIndex(), c.current - c.first) << c.current;
    EXPECT_EQ(window->GetWindow().GetArea(window->GetCurrentIndex()), route->GetArea(c.current)) << c.current;
    EXPECT_EQ(window->GetCursor(), (bfx::PathCursor{&window->GetUnfolded(), c.current - c.first})) << c.current;
    EXPECT_EQ(window->EndsShort(), c.endsShort) << c.current;
    EXPECT_EQ(window->GetUnfolded().EndsShort(), c.endsShort) << c.current;
    EXPECT_EQ(window->IsFresh(), c.fresh) << c.current;
    delete window;
  }
}

TEST_F(UnwrappedPathTest, AtTheByteBudgetTheWindowIsFinalWhateverTheOtherSideCouldStillTake) {
  // Records of 14 vertices take 388 bytes: seven fit 2940, the eighth would not.
  bfx::Path* route = PathOf(Load(Corridor(20, 5)));
  ASSERT_EQ(route->GetArea(0)->RecordBytes(), 388u);
  UnwrappedPath* window = UnwrappedPath::Build(*route, 10, 19);
  ASSERT_NE(window, nullptr);
  // Passes take before, after, before ...: three each side, then the fourth before is refused.
  EXPECT_EQ(window->GetFirstIndex(), 7);
  EXPECT_EQ(window->GetWindow().GetCount(), 7);
  EXPECT_TRUE(window->EndsShort());
  EXPECT_FALSE(window->IsFresh()) << "only four areas from the current one on";
  delete window;
}

TEST_F(UnwrappedPathTest, TheWindowStopsGrowingAtTwoAreasThatShareNoEdge) {
  // Two corridors with a gap a link would cross: the route goes a0..a3 then b0..b3.
  bfx::Path* route = PathOf(Load("tile layer 0\ngrid 0 0 0 4 1 100\ngrid 600 0 0 4 1 100\n"));
  UnwrappedPath* window = UnwrappedPath::Build(*route, 1, 7);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetFirstIndex(), 0);
  EXPECT_EQ(window->GetWindow().GetCount(), 4);
  EXPECT_EQ(window->GetWindow().GetArea(3), route->GetArea(3));
  EXPECT_TRUE(window->EndsShort());
  EXPECT_FALSE(window->IsFresh());
  delete window;
  window = UnwrappedPath::Build(*route, 5, 7);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetFirstIndex(), 4);
  EXPECT_EQ(window->GetWindow().GetCount(), 4);
  EXPECT_FALSE(window->EndsShort());
  delete window;
}

TEST_F(UnwrappedPathTest, IndexesOutsideTheRouteBuildNothing) {
  bfx::Path* route = PathOf(Load("tile layer 0\ngrid 0 0 0 3 1 100\n"));
  EXPECT_EQ(UnwrappedPath::Build(*route, -1, 2), nullptr);
  EXPECT_EQ(UnwrappedPath::Build(*route, 2, 1), nullptr);
  EXPECT_EQ(UnwrappedPath::Build(*route, 0, 3), nullptr);
}

TEST_F(UnwrappedPathTest, CopiesLieFlatJoinedOnlyToTheirRouteNeighboursAndTheirMatricesMapThemBack) {
  // Floor A, the wall over it, the roof T1 above: A also borders B and T1 borders T2, off the route.
  const Areas a = Load(test::kCornerWallRoute);
  bfx::Path* route = PathOf({a[1], a[2], a[3]});
  UnwrappedPath* window = UnwrappedPath::Build(*route, 1, 2);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetUnfolded().GetCount(), 3);
  bfx::Area* floor = window->GetUnfolded().GetArea(0);
  bfx::Area* wall = window->GetUnfolded().GetArea(1);
  bfx::Area* roof = window->GetUnfolded().GetArea(2);
  // In path order in one block.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(wall), reinterpret_cast<uint8_t*>(floor) + floor->RecordBytes());
  EXPECT_EQ(reinterpret_cast<uint8_t*>(roof), reinterpret_cast<uint8_t*>(wall) + wall->RecordBytes());
  // The wall unfolds beyond the floor's edge x = 100, its top at x = 200, the roof past it.
  const bfx::Vec3 wallFlat[] = {{100, 100, 0}, {100, 0, 0}, {200, 0, 0}, {200, 100, 0}};
  for (int j = 0; j < 4; ++j) ExpectNear(wall->Edges()[j].vertex, wallFlat[j]);
  ExpectNear(roof->Edges()[0].vertex, {200, 0, 0});
  ExpectNear(roof->Edges()[2].vertex, {300, 100, 0});
  for (int32_t i = 0; i < 3; ++i) {
    const bfx::Area& mesh = *route->GetArea(i);
    const bfx::Area& copy = *window->GetUnfolded().GetArea(i);
    ExpectNear(copy.GetNormal(), {0, 0, 1});
    ExpectNear(bfx::TransformPoint(copy.centre, window->UnfoldedToArea(i)), mesh.centre);
    EXPECT_EQ(copy.EdgeCount(), mesh.EdgeCount());
    EXPECT_EQ(copy.radius, mesh.radius);
    EXPECT_EQ(copy.Layer(), mesh.Layer());
    EXPECT_EQ(copy.Tile(), mesh.Tile());
    EXPECT_EQ(copy.PlaneVertex(), mesh.PlaneVertex());
    EXPECT_EQ(copy.costWord & bfx::kAreaOwnerMask, 0u);
    EXPECT_EQ(copy.CostFactor(), bfx::kPlainCostFactor);
    EXPECT_EQ(copy.handleBlock.Get(), nullptr);
    for (uint32_t j = 0; j < copy.EdgeCount(); ++j) {
      const bfx::Vec3 vertex = mesh.Edges()[j].vertex;
      EXPECT_NEAR(copy.Edges()[j].vertex.z, 0.0f, 1e-4f);
      ExpectNear(bfx::TransformPoint(copy.Edges()[j].vertex, window->UnfoldedToArea(i)), vertex);
      ExpectNear(bfx::TransformPoint(vertex, window->AreaToUnfolded(i)), copy.Edges()[j].vertex);
      EXPECT_EQ(copy.Edges()[j].flags, (mesh.Edges()[j].flags & bfx::kEdgeObstacleMask) | 0xFFFF0000u);
      EXPECT_EQ(copy.Edges()[j].cost, 0u);
    }
  }
  // Neighbours: the copies of the route's areas before and after, nothing else.
  EXPECT_EQ(floor->Edges()[1].neighbour.Get(), wall);
  EXPECT_EQ(floor->Edges()[2].neighbour.Get(), nullptr) << "B lies off the route";
  EXPECT_EQ(wall->Edges()[0].neighbour.Get(), floor);
  EXPECT_EQ(wall->Edges()[2].neighbour.Get(), roof);
  EXPECT_EQ(roof->Edges()[3].neighbour.Get(), wall);
  EXPECT_EQ(roof->Edges()[2].neighbour.Get(), nullptr) << "T2 lies off the route";
  delete window;
}

TEST_F(UnwrappedPathTest, AWindowThatStartsOnAWallWithAnUprightFirstEdgeLaysItAlongX) {
  // The first edge runs straight up, so the unfolded plane takes (1, 0, 0) for it.
  const Areas wall = Load("tile layer 0\narea 100,0,0 100,0,100 100,100,100 100,100,0\n");
  bfx::Path* route = PathOf(wall);
  UnwrappedPath* window = UnwrappedPath::Build(*route, 0, 0);
  ASSERT_NE(window, nullptr);
  const bfx::Area& copy = *window->GetUnfolded().GetArea(0);
  const bfx::Vec3 flat[] = {{100, 0, 0}, {200, 0, 0}, {200, 100, 0}, {100, 100, 0}};
  for (int j = 0; j < 4; ++j) {
    ExpectNear(copy.Edges()[j].vertex, flat[j]);
    ExpectNear(bfx::TransformPoint(flat[j], window->UnfoldedToArea(0)), wall[0]->Edges()[j].vertex);
  }
  ExpectNear(copy.GetNormal(), {0, 0, 1});
  EXPECT_FALSE(window->EndsShort());
  delete window;
}

}  // namespace
