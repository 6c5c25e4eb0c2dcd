// The surfer over meshes from the navigation writer: placed onto an area's plane, moved inside
// one area, across an edge up a wall, along walls (no neighbour, a refused one, a push square
// to the wall, a corridor's corner), into a corner too tight to slide out of, on past an open
// corner with the motion it had to spare, stopped by an area it visited already, and cut off
// after ten steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "bfx/navigator/surface/Surfer.h"
#include "tests/bfx/planner/AreaRouteFixture.h"

namespace {

using bfx::Vec3;

// Records what the move tells its owner, and refuses the areas it is told to.
class RecordingSurfer final : public bfx::Surfer {
 public:
  struct Change {
    Vec3 oldPosition;
    bfx::Area* oldArea;
    Vec3 newPosition;
    bfx::Area* newArea;
    Vec3 edge;
  };

  std::vector<bfx::Area*> refused;
  std::vector<Change> changes;
  std::vector<Vec3> blocked;
  std::vector<std::pair<Vec3, Vec3>> stuck;

 protected:
  bool CanEnterArea(bfx::Area* area) override {
    return std::find(refused.begin(), refused.end(), area) == refused.end();
  }
  void OnAreaChanged(const Vec3& oldPosition, bfx::Area* oldArea, const Vec3& newPosition, bfx::Area* newArea,
                     const Vec3& edge) override {
    changes.push_back({oldPosition, oldArea, newPosition, newArea, edge});
  }
  void OnBlocked(const Vec3& normal) override { blocked.push_back(normal); }
  void OnStuck(const Vec3& direction, const Vec3& edge) override { stuck.emplace_back(direction, edge); }
};

constexpr const char kRoom[] = "tile layer 0\narea 0,0,0 100,0,0 100,100,0 0,100,0\n";
// Cells (0,0), (1,0) and (0,1): a corridor that turns a corner.
constexpr const char kCornerCorridor[] = "tile layer 0\ngrid 0 0 0 2 2 100 holes 1,1\n";
// The corner at (100, 0) is too tight to slide out of (its next wall turns back).
constexpr const char kTightCorner[] = "tile layer 0\narea 0,0,0 100,0,0 0,100,0\n";
// The corner at (100, 0) opens: its next wall leans on the way the bottom wall runs.
constexpr const char kOpenCorner[] = "tile layer 0\narea 0,0,0 100,0,0 150,100,0 0,100,0\n";
// The room A and a triangle B east of it whose slanted wall leads back to A at (100, 100).
constexpr const char kWedge[] =
    "tile layer 0\narea 0,0,0 100,0,0 100,100,0 0,100,0\narea 100,0,0 200,0,0 100,100,0\n";

class SurferTest : public test::AreaRouteFixture {
 protected:
  bfx::AreaHandle Handle(bfx::Area* area) { return bfx::AreaHandle::To(area, &DefaultPlanner()); }
  static void ExpectNear(const Vec3& a, const Vec3& b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
  }
};

TEST_F(SurferTest, PlacingSnapsOntoTheAreasNearestPointOnItsPlaneOffAnyEdge) {
  const Areas room = Load(kRoom);
  const Areas wall = Load(test::kWallRoute);
  struct Case {
    bfx::Area* area;
    Vec3 point;
    Vec3 placed;
    Vec3 normal;
  };
  const Case cases[] = {
      {room[0], {40, 60, -20}, {40, 60, 0}, {0, 0, 1}},
      {room[0], {150, 50, 30}, {100, 50, 0}, {0, 0, 1}},
      {wall[1], {20, 50, 50}, {100, 50, 50}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    RecordingSurfer surfer;
    ExpectNear(surfer.Place(c.point, Handle(c.area)), c.placed);
    ExpectNear(surfer.GetNormal(), c.normal);
    EXPECT_EQ(surfer.GetArea().GetArea(), c.area);
    EXPECT_FALSE(surfer.IsOnEdge());
  }
  // No area: the point itself, on nothing; a move then goes where it is pushed.
  RecordingSurfer surfer;
  surfer.Place({1, 2, 3}, Handle(room[0]));
  EXPECT_EQ(surfer.Place({7, 8, 9}, bfx::AreaHandle()), (Vec3{7, 8, 9}));
  EXPECT_FALSE(surfer.GetArea().IsValid());
  surfer.Move({1, 0, 0}, 2.0f);
  EXPECT_EQ(surfer.GetPosition(), (Vec3{9, 8, 9}));
}

TEST_F(SurferTest, AMoveInsideOneAreaMovesByExactlyTheDisplacementInOneStep) {
  const Areas room = Load(kRoom);
  RecordingSurfer surfer;
  surfer.Place({50, 50, 0}, Handle(room[0]));
  surfer.Move({10, 5, 0}, 1.0f);
  EXPECT_EQ(surfer.GetPosition(), (Vec3{60, 55, 0}));
  surfer.Move({10, 0, 30}, 0.5f);  // the part along the normal goes
  EXPECT_EQ(surfer.GetPosition(), (Vec3{65, 55, 0}));
  Vec3 d{4, 0, 0};
  EXPECT_EQ(surfer.Step(&d, 1.0f), 0.0f) << "nothing left after one step";
  EXPECT_TRUE(surfer.changes.empty());
  EXPECT_TRUE(surfer.blocked.empty());
  EXPECT_TRUE(surfer.stuck.empty());
  Vec3 normal;
  surfer.GetEdgeNormal(&normal);
  EXPECT_EQ(normal, (Vec3{0, 0, 0}));
}

TEST_F(SurferTest, AMoveOverAnEdgeIsCarriedIntoTheNextAreasPlane) {
  const Areas route = Load(test::kWallRoute);
  RecordingSurfer surfer;
  surfer.Place({50, 50, 0}, Handle(route[0]));
  surfer.Move({100, 0, 0}, 1.0f);
  // Half the motion reaches the wall's foot, the other half climbs it.
  ExpectNear(surfer.GetPosition(), {100, 50, 50});
  EXPECT_EQ(surfer.GetArea().GetArea(), route[1]);
  ExpectNear(surfer.GetNormal(), {-1, 0, 0});
  ASSERT_EQ(surfer.changes.size(), 1u);
  EXPECT_EQ(surfer.changes[0].oldArea, route[0]);
  EXPECT_EQ(surfer.changes[0].newArea, route[1]);
  ExpectNear(surfer.changes[0].oldPosition, {100, 50, 0});
  ExpectNear(surfer.changes[0].newPosition, {100, 50, 0});
  ExpectNear(surfer.changes[0].edge, {0, 1, 0});
  EXPECT_FALSE(surfer.IsOnEdge());
}

TEST_F(SurferTest, AWallTakesAwayTheMotionIntoItAndTheRestSlidesAlongIt) {
  const Areas room = Load(kRoom);
  const Areas pair = Load("tile layer 0\ngrid 0 0 0 2 1 100\n");
  const Areas corridor = Load(kCornerCorridor);
  struct Case {
    const char* what;
    bfx::Area* area;
    bfx::Area* refused;
    Vec3 from;
    Vec3 displacement;
    Vec3 to;
    std::vector<Vec3> blocked;
  };
  const Case cases[] = {
      // y goes on by its full 20: 12.5 to the wall, 7.5 along it.
      {"a wall", room[0], nullptr, {50, 50, 0}, {80, 20, 0}, {100, 70, 0}, {{1, 0, 0}}},
      {"a neighbour refused", pair[0], pair[1], {50, 50, 0}, {80, 20, 0}, {100, 70, 0}, {{1, 0, 0}}},
      {"a push square to the wall", room[0], nullptr, {50, 50, 0}, {80, 0, 0}, {100, 50, 0}, {}},
      // Up the corridor's east wall into its corner with the north wall: both walls block.
      {"a corridor's corner", corridor[2], nullptr, {50, 150, 0}, {100, 60, 0}, {100, 200, 0}, {{1, 0, 0}, {0, 1, 0}}},
      // Back along the bottom wall, against the way it runs, into the corner with the west wall.
      {"a corner behind", room[0], nullptr, {50, 10, 0}, {-80, -20, 0}, {0, 0, 0}, {{0, -1, 0}, {-1, 0, 0}}},
  };
  for (const Case& c : cases) {
    RecordingSurfer surfer;
    if (c.refused != nullptr) surfer.refused.push_back(c.refused);
    surfer.Place(c.from, Handle(c.area));
    surfer.Move(c.displacement, 1.0f);
    ExpectNear(surfer.GetPosition(), c.to, c.what);
    EXPECT_EQ(surfer.GetArea().GetArea(), c.area) << c.what;
    ASSERT_EQ(surfer.blocked.size(), c.blocked.size()) << c.what;
    for (size_t i = 0; i < c.blocked.size(); ++i) ExpectNear(surfer.blocked[i], c.blocked[i], c.what);
    EXPECT_TRUE(surfer.stuck.empty()) << c.what;
    EXPECT_TRUE(surfer.changes.empty()) << c.what;
    EXPECT_TRUE(surfer.IsOnEdge()) << c.what;
    Vec3 normal;
    surfer.GetEdgeNormal(&normal);
    ExpectNear(normal, c.blocked.empty() ? Vec3{1, 0, 0} : c.blocked.back(), c.what);
  }
}

TEST_F(SurferTest, ACornerTooTightToSlideOutOfStopsTheMoveOnItsVertexAndCallsOnStuck) {
  const Areas tight = Load(kTightCorner);
  const float h = 0.70710678f;
  struct Case {
    const char* what;
    Vec3 from;
    Vec3 displacement;
    Vec3 blocked;
    int32_t wall;
    Vec3 direction;  // back along the wall it came by
    Vec3 nextWall;
  };
  const Case cases[] = {
      {"along the bottom wall", {50, 10, 0}, {80, -20, 0}, {0, -1, 0}, 0, {-1, 0, 0}, {-100, 100, 0}},
      // Down the slanted wall against the way it runs: the mirror image, the wall before it.
      {"back down the slanted wall", {40, 40, 0}, {120, -40, 0}, {h, h, 0}, 1, {-h, h, 0}, {100, 0, 0}},
  };
  for (const Case& c : cases) {
    RecordingSurfer surfer;
    surfer.Place(c.from, Handle(tight[0]));
    surfer.Move(c.displacement, 1.0f);
    ExpectNear(surfer.GetPosition(), {100, 0, 0}, c.what);
    ASSERT_EQ(surfer.stuck.size(), 1u) << c.what;
    ExpectNear(surfer.stuck[0].first, c.direction, c.what);
    ExpectNear(surfer.stuck[0].second, c.nextWall, c.what);
    ASSERT_EQ(surfer.blocked.size(), 1u) << c.what;
    ExpectNear(surfer.blocked[0], c.blocked, c.what);
    EXPECT_TRUE(surfer.IsOnEdge()) << c.what;
    EXPECT_EQ(surfer.GetEdgeCursor().index, c.wall) << c.what << ": back on the wall it came along";
  }
}

TEST_F(SurferTest, MotionToSparePastAnOpenCornerGoesOnAlongTheNextWall) {
  const Areas open = Load(kOpenCorner);
  RecordingSurfer surfer;
  surfer.Place({50, 10, 0}, Handle(open[0]));
  // To the bottom wall at (90, 0) with half the motion left: 40 along it, 10 to the corner;
  // the 30 to spare go on up the next wall by their part along it, 30 / sqrt(5).
  surfer.Move({80, -20, 0}, 1.0f);
  ExpectNear(surfer.GetPosition(), {106, 12, 0});
  ASSERT_EQ(surfer.blocked.size(), 2u);
  ExpectNear(surfer.blocked[0], {0, -1, 0});
  ExpectNear(surfer.blocked[1], {0.894427f, -0.447214f, 0});
  EXPECT_TRUE(surfer.stuck.empty());
  EXPECT_EQ(surfer.GetEdgeCursor().index, 1);
}

TEST_F(SurferTest, AnAreaVisitedInThisMoveIsAWallSoTheMoveCannotLoopBackIntoIt) {
  const Areas wedge = Load(kWedge);
  // From A into B, along B's slanted wall to (100, 100), where the wall beyond leads back to
  // A: visited, so a wall, and the corner too tight to slide out of.
  RecordingSurfer fromA;
  fromA.Place({90, 50, 0}, Handle(wedge[0]));
  fromA.Move({30, 120, 0}, 1.0f);
  ExpectNear(fromA.GetPosition(), {100, 100, 0});
  EXPECT_EQ(fromA.GetArea().GetArea(), wedge[1]);
  ASSERT_EQ(fromA.changes.size(), 1u);
  ASSERT_EQ(fromA.stuck.size(), 1u);
  // Started in B the same corner leads on into A, where the rest slides along A's north wall.
  RecordingSurfer fromB;
  fromB.Place({120, 70, 0}, Handle(wedge[1]));
  fromB.Move({0, 60, 0}, 1.0f);
  ExpectNear(fromB.GetPosition(), {95, 100, 0});
  EXPECT_EQ(fromB.GetArea().GetArea(), wedge[0]);
  ASSERT_EQ(fromB.changes.size(), 1u);
  EXPECT_EQ(fromB.changes[0].newArea, wedge[0]);
  EXPECT_TRUE(fromB.stuck.empty());
}

TEST_F(SurferTest, AMoveTakesAtMostTenSteps) {
  const Areas row = Load("tile layer 0\ngrid 0 0 0 12 1 100\n");
  RecordingSurfer surfer;
  surfer.Place({50, 50, 0}, Handle(row[0]));
  // Each step crosses one edge: the tenth ends on the entry edge of the tenth area on.
  surfer.Move({1500, 0, 0}, 1.0f);
  EXPECT_EQ(surfer.changes.size(), static_cast<size_t>(bfx::Surfer::kMostSteps));
  ExpectNear(surfer.GetPosition(), {1000, 50, 0});
  EXPECT_EQ(surfer.GetArea().GetArea(), row[10]);
}

}  // namespace
