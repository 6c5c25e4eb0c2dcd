// Arcs stepped under gravity and drag: their points, apex and stops, in open space and against
// a wall of the game's collision world.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/collision/CollisionWorld.h"
#include "game/physics/families/projectiles/ArcSimulation.h"
#include "tests/support/StaticItemFixture.h"

namespace {

using zyn::Vector3;

zyn::ArcSimulation Lob() {
  return {{0, 0, 0, 0}, {20, 0, -5, 0}, {1, 0, 2, 0}, {0, 0, -1, 0}, 0.0f, 2, 100, nullptr};
}

TEST(SimulateArc, StepsFrameByFrameKeepsTheLastRisingPointAndStopsFallingBelowTheTarget) {
  const zyn::ArcSimulation arc = Lob();
  std::vector<Vector3> points(arc.maxPoints);
  zyn::ArcTrace trace;
  const uint32_t count = zyn::SimulateArc(arc, points.data(), &trace);
  ASSERT_EQ(count, 7u);
  const float expectedZ[] = {0, 1, 1, 0, -2, -5, -9};
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(points[i].x, static_cast<float>(i));
    EXPECT_EQ(points[i].z, expectedZ[i]) << i;
  }
  EXPECT_EQ(trace.apex.x, 3.0f) << "the last point not below the start";
  EXPECT_FALSE(trace.hit);
}

TEST(SimulateArc, TheCountStopsAtMaxPointsAndARayStepOfZeroCastsEveryPoint) {
  zyn::ArcSimulation arc = Lob();
  std::vector<Vector3> points(arc.maxPoints);
  zyn::ArcTrace trace;
  arc.maxPoints = 3;
  EXPECT_EQ(zyn::SimulateArc(arc, points.data(), &trace), 3u);
  arc.maxPoints = 1;
  EXPECT_EQ(zyn::SimulateArc(arc, points.data(), &trace), 1u);
  EXPECT_EQ(trace.apex.z, 0.0f);
  arc.maxPoints = 0;
  EXPECT_EQ(zyn::SimulateArc(arc, points.data(), &trace), 0u);
  arc = Lob();
  arc.rayStep = 0;
  EXPECT_EQ(zyn::SimulateArc(arc, points.data(), &trace), 7u);
}

TEST(SimulateArc, DragBeyondOneFrameLeavesOnlyGravitysVelocity) {
  zyn::ArcSimulation arc = Lob();
  arc.drag = 2.0f;
  arc.target.z = 0.0f;
  std::vector<Vector3> points(arc.maxPoints);
  zyn::ArcTrace trace;
  ASSERT_EQ(zyn::SimulateArc(arc, points.data(), &trace), 2u);
  EXPECT_EQ(points[1].x, 0.0f);
  EXPECT_EQ(points[1].z, -1.0f);
}

/// The game's collision world for the test: a wall at x = 10 facing the thrower.
struct WallWorld {
  WallWorld() : world({64, 8, 16}) {
    packer::StaticMeshSource mesh;
    test::AddWallFacingMinusX(&mesh, 10.0f, 50.0f);
    wall = std::make_unique<test::StaticItemFixture>(mesh);
    EXPECT_TRUE(world.AddStaticItem(wall->item));
    zyn::UseGameCollisionWorld(&world);
  }
  ~WallWorld() { zyn::UseGameCollisionWorld(nullptr); }

  zyn::CollisionWorld world;
  std::unique_ptr<test::StaticItemFixture> wall;
};

TEST(SimulateArc, TheRayOverTheLastStepsStopsTheArcAtAWall) {
  WallWorld walls;
  zyn::ArcSimulation arc = {{0, 0, 0, 0}, {30, 0, -50, 0}, {3, 0, 1, 0}, {0, 0, -0.1f, 0}, 0.0f, 2, 100, nullptr};
  std::vector<Vector3> points(arc.maxPoints);
  zyn::ArcTrace trace;
  // Points at x = 3, 6, 9, 12: the ray from x = 6 to x = 12 meets the wall.
  EXPECT_EQ(zyn::SimulateArc(arc, points.data(), &trace), 5u);
  ASSERT_TRUE(trace.hit);
  EXPECT_NEAR(trace.ray.hit.point.x, 10.0f, 1e-3f);

  arc.velocity = {0, 3, 1, 0};  // along the wall: no hit until the target's height
  EXPECT_GT(zyn::SimulateArc(arc, points.data(), &trace), 5u);
  EXPECT_FALSE(trace.hit);
}

TEST(FindArcHit, CountsTheStepsBeforeTheHitAndTheShareOfTheStepThatHit) {
  WallWorld walls;
  zyn::ArcHit hit{};
  // Positions 4, 8, 12: the third step meets the wall halfway.
  ASSERT_TRUE(zyn::FindArcHit({0, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, 0, 0}, 0.0f, 10, nullptr, &hit));
  EXPECT_NEAR(hit.point.x, 10.0f, 1e-3f);
  EXPECT_NEAR(hit.fraction, 2.5f, 1e-4f);

  // Full drag leaves only gravity each step; the arc falls along the wall and never meets it.
  EXPECT_FALSE(zyn::FindArcHit({0, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, -1, 0}, 1.0f, 3, nullptr, &hit));
  EXPECT_EQ(hit.point.x, 0.0f);
  EXPECT_EQ(hit.point.z, -3.0f);
  EXPECT_FALSE(zyn::FindArcHit({0, 0, 0, 0}, {4, 0, 0, 0}, {0, 0, 0, 0}, 0.0f, 2, nullptr, &hit));
  EXPECT_EQ(hit.point.x, 8.0f) << "stopped after two steps, short of the wall";
}

}  // namespace
