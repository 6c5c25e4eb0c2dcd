// Arcs stepped under gravity and drag: their points, apex and stops (in open space; the
// standing collision world is empty).
#include <gtest/gtest.h>

#include <vector>

#include "game/physics/families/ArcSimulation.h"

namespace {

using zyn::Vector3;

// Runs SimulateArc over a small arc whose numbers are whole, so that points can be compared
// exactly. The tests start from Lob(), vary its drag, limits or target, and read back the count,
// the points and the trace.
zyn::ArcSimulation Lob() {
  return {{0, 0, 0, 0}, {20, 0, -5, 0}, {1, 0, 2, 0}, {0, 0, -1, 0}, 0.0f, 2, 100, nullptr};
}

TEST(SimulateArc, StepsFrameByFrameKeepsTheLastRisingPointAndStopsFallingBelowTheTarget) {
  const zyn::ArcSimulation arc = Lob();
  std::vector<Vector3> points(arc.maxPoints);
  zyn::ArcTrace trace;
  const uint32_t count = zyn::SimulateArc(arc, points.data(), &trace);
  ASSERT_EQ(count, 7u);
  // Gravity joins the velocity before each move, so the z speed of 2 becomes 1, 0, -1, -2, -3, -4.
  // The target lies at z -5; the point at -5 is not below it, so the arc goes on to -9.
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
  // The factor 1 - 2 is held at 0 rather than turning the velocity round, so the first step is
  // gravity alone and ends below the raised target.
  arc.drag = 2.0f;
  arc.target.z = 0.0f;
  std::vector<Vector3> points(arc.maxPoints);
  zyn::ArcTrace trace;
  ASSERT_EQ(zyn::SimulateArc(arc, points.data(), &trace), 2u);
  EXPECT_EQ(points[1].x, 0.0f);
  EXPECT_EQ(points[1].z, -1.0f);
}

}  // namespace
