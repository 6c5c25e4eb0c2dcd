// The corridor corner search: the target in sight along a straight corridor, the inner corner
// of a bend with portals narrowed by the radius (8r and 2r portals, an agent standing near a
// portal end), the fan of areas round one vertex skipped, broken corridors and steep areas.
#include <gtest/gtest.h>

#include <vector>

#include "bfx/planner/corridor/CornerSearch.h"
#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"

namespace {

using packer::WordOrder;
using Areas = std::vector<bfx::Area*>;

constexpr int32_t kUpZ = 2;

class CornerSearchTest : public test::PlannerMeshFixture {
 protected:
  Areas Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  bfx::Path* PathOf(const Areas& areas) {
    bfx::AreaList list(bfx::kCategoryPaths);
    for (bfx::Area* area : areas) list.Push(area);
    paths_.push_back(new (bfx::kCategoryPaths) bfx::Path(list));
    return paths_.back();
  }
  void TearDown() override {
    for (bfx::Path* path : paths_) delete path;
    PlannerMeshFixture::TearDown();
  }
  // The first corner from the start of the path towards a point in its last area.
  static bool Next(bfx::Path* path, const bfx::Vec3& apex, const bfx::Vec3& target, float radius, const bfx::Vec3& agent,
                   bfx::Vec3* corner, int32_t* kind, bfx::PathCursor* at = nullptr) {
    bfx::PathCursor where;
    return bfx::FindNextCorner({path, 0}, {path, path->GetCount() - 1}, apex, {target, target}, radius, kUpZ, agent,
                               corner, at != nullptr ? at : &where, kind);
  }

  std::vector<bfx::Path*> paths_;
};

TEST_F(CornerSearchTest, TheTargetInSightIsTheOnlyCornerOfAStraightCorridorOrOfACursorAtTheGoal) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 4 1 100\n");
  bfx::Path* corridor = PathOf(a);
  bfx::CornerRecord corners[4];
  const int32_t n = bfx::FindCorners({corridor, 0}, {corridor, 3}, {50, 50, 0}, {{350, 60, 0}, {350, 60, 0}}, 0.0f, 4,
                                     corners);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(corners[0].kind, bfx::kCornerTarget);
  EXPECT_EQ(corners[0].areaIndex, 3);
  EXPECT_EQ(corners[0].point.x, 350.0f);
  // At the goal: the target segment's point nearest to the apex.
  bfx::Vec3 corner;
  bfx::PathCursor at;
  int32_t kind;
  ASSERT_TRUE(bfx::FindNextCorner({corridor, 2}, {corridor, 2}, {250, 50, 0}, {{200, 0, 0}, {300, 0, 0}}, 0.0f, kUpZ,
                                  {250, 50, 0}, &corner, &at, &kind));
  EXPECT_EQ(kind, bfx::kCornerTarget);
  EXPECT_EQ(at, (bfx::PathCursor{corridor, 2}));
  EXPECT_FLOAT_EQ(corner.x, 250.0f);
  EXPECT_FLOAT_EQ(corner.y, 0.0f);
}

TEST_F(CornerSearchTest, ABendTurnsAtItsInnerCornerPulledInByTheRadiusAsFarAsAQuarterOfThePortal) {
  // Cells (0,0), (1,0), (1,1): the bend's inner corner is the vertex (100, 100).
  const Areas a = Load("tile layer 0\ngrid 0 0 0 2 2 100 holes 0,1\n");
  bfx::Path* bend = PathOf({a[0], a[1], a[2]});
  struct Case {
    float radius;
    bfx::Vec3 agent;
    float cornerY;
    int32_t areaIndex;
  };
  const Case cases[] = {
      {0.0f, {50, 50, 0}, 100.0f, 0},
      {12.5f, {50, 50, 0}, 87.5f, 0},  // a portal of 8r: in by r
      {50.0f, {50, 50, 0}, 75.0f, 0},  // a portal of 2r: in by r / 2
      // The agent stands within r of that end, which stays, and the next portal's same end
      // takes the funnel's side over.
      {12.5f, {95, 95, 0}, 100.0f, 1},
  };
  for (const Case& c : cases) {
    bfx::Vec3 corner;
    int32_t kind;
    bfx::PathCursor at;
    ASSERT_TRUE(Next(bend, c.agent, {150, 150, 0}, c.radius, c.agent, &corner, &kind, &at)) << c.radius;
    EXPECT_EQ(kind, bfx::kCornerSecondEnds) << c.radius;
    EXPECT_EQ(at.index, c.areaIndex) << c.radius;
    EXPECT_FLOAT_EQ(corner.x, 100.0f) << c.radius;
    EXPECT_FLOAT_EQ(corner.y, c.cornerY) << c.radius;
  }
  bfx::CornerRecord corners[4];
  ASSERT_EQ(bfx::FindCorners({bend, 0}, {bend, 2}, {50, 50, 0}, {{150, 150, 0}, {150, 150, 0}}, 0.0f, 4, corners), 2);
  EXPECT_EQ(corners[0].kind, bfx::kCornerSecondEnds);
  EXPECT_EQ(corners[1].kind, bfx::kCornerTarget);
  EXPECT_EQ(corners[1].point.y, 150.0f);
  EXPECT_EQ(bfx::FindCorners({bend, 0}, {bend, 2}, {50, 50, 0}, {{150, 150, 0}, {150, 150, 0}}, 0.0f, 1, corners), 1);
}

TEST_F(CornerSearchTest, TheFanOfAreasRoundACornerVertexIsPassedWhole) {
  // Round the vertex (100, 100): (0,0), (1,0), (1,1), then (0,1).
  const Areas a = Load("tile layer 0\ngrid 0 0 0 2 2 100\n");
  bfx::Path* fan = PathOf({a[0], a[1], a[3], a[2]});
  bfx::Vec3 corner;
  int32_t kind;
  bfx::PathCursor at;
  ASSERT_TRUE(Next(fan, {50, 50, 0}, {50, 150, 0}, 0.0f, {50, 50, 0}, &corner, &kind, &at));
  EXPECT_EQ(kind, bfx::kCornerSecondEnds);
  EXPECT_EQ(corner.x, 100.0f);
  EXPECT_EQ(corner.y, 100.0f);
  bfx::PathCursor cursor = at;
  EXPECT_EQ(bfx::SkipCornerFan(kind, {fan, 3}, 0.0f, &cursor), 3);
  EXPECT_EQ(cursor.index, 3);
  cursor = at;
  EXPECT_EQ(bfx::SkipCornerFan(kind, {fan, 3}, 10.0f, &cursor), 1) << "with a radius one area at a time";
  bfx::CornerRecord corners[4];
  ASSERT_EQ(bfx::FindCorners({fan, 0}, {fan, 3}, {50, 50, 0}, {{50, 150, 0}, {50, 150, 0}}, 0.0f, 4, corners), 2);
  EXPECT_EQ(corners[1].kind, bfx::kCornerTarget);
}

TEST_F(CornerSearchTest, ABrokenCorridorOrAGoalBehindTheCursorFindsNothing) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 4 1 100\n");
  bfx::Path* broken = PathOf({a[0], a[2], a[3]});
  bfx::Vec3 corner;
  int32_t kind;
  bfx::PathCursor at;
  EXPECT_FALSE(Next(broken, {50, 50, 0}, {350, 50, 0}, 0.0f, {50, 50, 0}, &corner, &kind, &at));
  EXPECT_EQ(kind, bfx::kCornerNone);
  bfx::CornerRecord corners[4];
  EXPECT_EQ(bfx::FindCorners({broken, 0}, {broken, 2}, {50, 50, 0}, {{350, 50, 0}, {350, 50, 0}}, 0.0f, 4, corners), 0);
  bfx::Path* straight = PathOf(a);
  EXPECT_FALSE(bfx::FindNextCorner({straight, 2}, {straight, 1}, {250, 50, 0}, {}, 0.0f, kUpZ, {250, 50, 0}, &corner,
                                   &at, &kind));
}

TEST_F(CornerSearchTest, AnAreaWithinADegreeOfUprightIsSteep) {
  const Areas flat = Load("tile layer 0\ngrid 0 0 0 2 1 100\n");
  const Areas wall = Load("tile layer 0\narea 0,500,0 100,500,0 100,500,100 0,500,100\n");
  bfx::AreaList list(bfx::kCategoryPaths);
  for (bfx::Area* area : flat) list.Push(area);
  EXPECT_FALSE(bfx::IsAnyAreaSteep(kUpZ, list));
  EXPECT_TRUE(bfx::IsAnyAreaSteep(1, list)) << "against +Y the ground stands upright";
  list.Push(wall[0]);
  EXPECT_TRUE(bfx::IsAnyAreaSteep(kUpZ, list));
}

}  // namespace
