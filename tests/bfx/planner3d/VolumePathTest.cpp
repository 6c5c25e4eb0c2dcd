// The volume planner's path search and 3D paths: one-volume paths, excluded volumes, routes
// through wide and narrow portals pulled tight, and routes round loops of volumes.
#include <gtest/gtest.h>

#include <cmath>

#include "bfx/planner3d/paths/Path3D.h"
#include "bfx/runtime/geometry/Segments.h"
#include "tests/bfx/planner3d/VolumeFixture.h"

namespace {

using test::VolumeFixture;

class VolumePathTest : public VolumeFixture {
 protected:
  static float RimDistance(const bfx::VolumePortal& portal, const bfx::Vec3& point) {
    float least = 1e30f;
    for (int32_t i = 0; i < portal.VertexCount(); ++i) {
      const int32_t from = i == 0 ? portal.VertexCount() - 1 : i - 1;
      least = std::fmin(least, bfx::PointSegmentDistance(portal.Vertex(from), portal.Vertex(i), point));
    }
    return least;
  }
  uint32_t all_ = kAll;
};

TEST_F(VolumePathTest, StartAndGoalInOneVolumeGiveAPathWithoutWaypoints) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 0, 0, 8, 4, 4)})});
  bfx::Path3D* path = Planner().FindPath({1, 1, 1}, VolumeAt(0, 0), {3, 3, 3}, VolumeAt(0, 0), &all_);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->WaypointCount(), 0);
  EXPECT_FLOAT_EQ(path->GetRemainingLength({1, 1, 1}, 0), std::sqrt(12.0f));
  EXPECT_EQ(path->valid, 1);
  ASSERT_EQ(Planner().GetPaths().Count(), 1);
  path->Destroy();
  EXPECT_EQ(Planner().GetPaths().Count(), 0);
}

TEST_F(VolumePathTest, AGoalReachableOnlyThroughAnExcludedVolumeHasNoPath) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4, 1u), Box(4, 0, 0, 8, 4, 4, 2u), Box(8, 0, 0, 12, 4, 4, 1u)})});
  const uint32_t mask = 1u;
  EXPECT_EQ(Planner().FindPath({2, 2, 2}, VolumeAt(0, 0), {10, 2, 2}, VolumeAt(0, 2), &mask), nullptr);
  EXPECT_EQ(Planner().GetPaths().Count(), 0);
  const uint32_t both = 3u;
  bfx::Path3D* path = Planner().FindPath({2, 2, 2}, VolumeAt(0, 0), {10, 2, 2}, VolumeAt(0, 2), &both);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->WaypointCount(), 2);
  EXPECT_EQ(path->EnteredVolume(0), VolumeAt(0, 1));
  EXPECT_EQ(path->EnteredVolume(1), VolumeAt(0, 2));
  path->Destroy();
}

TEST_F(VolumePathTest, AWidePortalIsCrossedOnTheStraightLine) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 0, 0, 8, 4, 4)})});
  const bfx::Vec3 start{1, 1, 2};
  const bfx::Vec3 goal{7, 3, 2};
  bfx::Path3D* path = Planner().FindPath(start, VolumeAt(0, 0), goal, VolumeAt(0, 1), &all_);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->WaypointCount(), 1);
  const bfx::Waypoint3D& waypoint = path->waypoints[0];
  EXPECT_NEAR(waypoint.point.x, 4.0f, 1e-4f);
  EXPECT_NEAR(waypoint.point.y, 2.0f, 1e-3f);
  EXPECT_NEAR(waypoint.point.z, 2.0f, 1e-3f);
  EXPECT_EQ(waypoint.adjusted, 0);
  EXPECT_EQ(waypoint.side, 0);  // enters side B: the writer puts the +x box on side A
  EXPECT_NEAR(path->GetRemainingLength(start, 0), std::sqrt(40.0f), 1e-3f);
  path->Destroy();
}

TEST_F(VolumePathTest, ANarrowPortalIsCrossedInsideItsRimOrAtItsCentroid) {
  struct Case {
    const char* name;
    float halfWidth;
    bool atCentroid;
  };
  for (const Case& c : {Case{"0.2 wide", 0.1f, false}, Case{"0.01 wide", 0.005f, true}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    AddSets({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 2 - c.halfWidth, 2 - c.halfWidth, 8, 2 + c.halfWidth, 2 + c.halfWidth)})});
    // The straight line passes below the portal: the crossing is pulled up from its lower edge.
    const bfx::Vec3 start{1, 2, 0.5f};
    bfx::Path3D* path = Planner().FindPath(start, VolumeAt(0, 0), {7, 2, 2}, VolumeAt(0, 1), &all_);
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->WaypointCount(), 1);
    const bfx::Waypoint3D& waypoint = path->waypoints[0];
    EXPECT_EQ(waypoint.adjusted, 1);
    EXPECT_TRUE(waypoint.portal->Contains(waypoint.point, 1e-5f));
    if (c.atCentroid) {
      EXPECT_NEAR(bfx::Vec3Length(waypoint.point - waypoint.portal->centroid), 0.0f, 1e-5f);
    } else {
      EXPECT_GE(RimDistance(*waypoint.portal, waypoint.point), 0.01f - 1e-5f);
    }
    path->Destroy();
  }
}

TEST_F(VolumePathTest, ARouteRoundALoopOfVolumesTakesTheShorterSide) {
  // A ring of four boxes round a hollow: from the south-west box to the north-east one, by
  // the south-east box, which the goal lies nearer to.
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 0, 0, 8, 4, 4), Box(4, 4, 0, 8, 8, 4), Box(0, 4, 0, 4, 8, 4)})});
  const bfx::Vec3 start{1, 3, 2};
  bfx::Path3D* path = Planner().FindPath(start, VolumeAt(0, 0), {7, 7, 2}, VolumeAt(0, 2), &all_);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->WaypointCount(), 2);
  EXPECT_EQ(path->EnteredVolume(0), VolumeAt(0, 3));
  EXPECT_EQ(path->EnteredVolume(1), VolumeAt(0, 2));
  // Tightening again from the start changes little once the route is taut.
  const float length = path->GetRemainingLength(start, 0);
  EXPECT_NEAR(path->Tighten(start, 0), length, 0.01f * length);
  path->Destroy();
}

TEST_F(VolumePathTest, AdjustingTheWaypointAheadFollowsTheMover) {
  AddSets({SetOf({Box(0, 0, 0, 4, 4, 4), Box(4, 0, 0, 8, 4, 4)})});
  bfx::Path3D* path = Planner().FindPath({1, 2, 2}, VolumeAt(0, 0), {7, 2, 2}, VolumeAt(0, 1), &all_);
  ASSERT_NE(path, nullptr);
  path->AdjustWaypoint({1, 1, 2}, 0);  // the mover drifted south: the crossing moves with it
  EXPECT_NEAR(path->waypoints[0].point.y, 1.5f, 1e-3f);
  EXPECT_NEAR(path->GetRemainingLength({5, 2, 2}, 1), 2.0f, 1e-5f);  // past the last waypoint
  path->Destroy();
}

}  // namespace
