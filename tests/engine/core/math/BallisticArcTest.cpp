/*
 * Checks the search for the times at which a thrown body is closest to a point. The height follows
 * start.z + velocity.z t + gravity t^2 / 2 while x and y move evenly, so the distance can have
 * more than one local minimum. Hand-worked arcs pin the edge cases, and a dense sampling of the
 * same formula serves as an independent reference for random ones.
 */
#include "engine/core/math/BallisticArc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/core/math/MathTestSupport.h"

namespace zyn {
namespace {

// Times of the interior local minima of the distance to q, found by sampling the trajectory
// in double precision.
std::vector<double> SampledClosestTimes(const BallisticArc& arc, const Vector3& q) {
  constexpr int kSteps = 20000;
  auto squaredDistance = [&](double t) {
    const double x = arc.start.x + arc.velocity.x * t - q.x;
    const double y = arc.start.y + arc.velocity.y * t - q.y;
    const double z = arc.start.z + arc.velocity.z * t + 0.5 * arc.gravity * t * t - q.z;
    return x * x + y * y + z * z;
  };
  std::vector<double> times;
  const double dt = double(arc.duration) / kSteps;
  // Both ends are left out, so a minimum at time 0 or at the duration is not listed. For a
  // duration of 2.5 the step is 0.000125, well inside the 2e-3 the comparison allows.
  for (int i = 1; i < kSteps; ++i) {
    const double t = i * dt;
    if (squaredDistance(t) < squaredDistance(t - dt) && squaredDistance(t) < squaredDistance(t + dt))
      times.push_back(t);
  }
  return times;
}

TEST(BallisticArcTest, ThrownStraightUpPassesAPointAboveOnTheWayUpAndDown) {
  const BallisticArc arc{{0, 0, 0, 1}, {0, 0, 10, 0}, -10.0f, 3.0f};
  const Vector3 above{0, 0, 3, 1};
  float times[4];
  Vector3 points[4];
  ASSERT_EQ(ArcClosestToPoint(times, points, arc, above, false), 2);
  // 10t - 5t^2 = 3 gives t = 1 -/+ sqrt(0.4), about 0.37 and 1.63. The top at t = 1 is a local
  // maximum of the distance and is not counted.
  std::sort(times, times + 2);
  EXPECT_NEAR(times[0], 1.0f - std::sqrt(0.4f), 1e-3f);
  EXPECT_NEAR(times[1], 1.0f + std::sqrt(0.4f), 1e-3f);
  EXPECT_EQ(points[0].z, 3.0f);
  EXPECT_NEAR(ArcPosition(arc, times[0]).z, 3.0f, 1e-3f);
  EXPECT_NEAR(ArcVelocity(arc, 1.0f).z, 0.0f, 0.0f);
}

TEST(BallisticArcTest, AgreesWithTheSampledTrajectory) {
  test::MathRandom random(31);
  int interiorMinima = 0;
  for (int i = 0; i < 40; ++i) {
    const BallisticArc arc{random.Point(5.0f),
                           Vector3{random.Uniform(-6, 6), random.Uniform(-6, 6), random.Uniform(-2, 12), 0},
                           -9.81f, 2.5f};
    const Vector3 q = random.Point(8.0f);
    float times[4];
    Vector3 points[4];
    const int count = ArcClosestToPoint(times, points, arc, q, false);
    // Every interior minimum of the sampled flight is reported.
    for (double expected : SampledClosestTimes(arc, q)) {
      ++interiorMinima;
      bool found = false;
      for (int k = 0; k < count; ++k) found |= std::fabs(times[k] - expected) < 2e-3;
      EXPECT_TRUE(found) << "arc " << i << " misses the minimum at " << expected;
    }
    // Extra times are allowed here and need only lie within the flight.
    for (int k = 0; k < count; ++k) {
      EXPECT_GE(times[k], 0.0f);
      EXPECT_LE(times[k], arc.duration);
    }
  }
  EXPECT_GT(interiorMinima, 20);  // the flights do pass by their points
}

TEST(BallisticArcTest, NegativeTimesAreDroppedOrClamped) {
  // Moving away from the point: its closest approach lies in the past.
  const BallisticArc arc{{0, 0, 0, 0}, {5, 0, 0, 0}, -10.0f, 2.0f};
  const Vector3 behind{-3, 0, 0, 0};
  float times[4];
  Vector3 points[4];
  EXPECT_EQ(ArcClosestToPoint(times, points, arc, behind, false), 0);
  // The last argument decides about negative times: false drops them, true moves them to 0.
  ASSERT_EQ(ArcClosestToPoint(times, points, arc, behind, true), 1);
  EXPECT_EQ(times[0], 0.0f);
}

TEST(BallisticArcTest, WithoutGravityTheFlightIsAStraightLine) {
  const BallisticArc arc{{0, 0, 0, 0}, {2, 0, 0, 0}, 0.0f, 10.0f};
  float times[4];
  Vector3 points[4];
  ASSERT_EQ(ArcClosestToPoint(times, points, arc, Vector3{6, 5, 0, 0}, false), 1);
  EXPECT_FLOAT_EQ(times[0], 3.0f);
  // The line reaches x = 60 at t = 30, past the duration of 10; this upper clamp applies although
  // the flag is false.
  ASSERT_EQ(ArcClosestToPoint(times, points, arc, Vector3{60, 5, 0, 0}, false), 1);
  EXPECT_FLOAT_EQ(times[0], 10.0f);  // clamped to the duration
  const BallisticArc resting{{0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f, 10.0f};
  // At rest all times are equally close, so none is reported.
  EXPECT_EQ(ArcClosestToPoint(times, points, resting, Vector3{6, 5, 0, 0}, true), 0);
}

}  // namespace
}  // namespace zyn
