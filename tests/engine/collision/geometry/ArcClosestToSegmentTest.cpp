/*
 * Checks the query for the times at which a ballistic flight comes closest to a segment, and for
 * the points on the segment that belong to them. Expected values come from sampling the flight,
 * from the point query at one end, or from solving the height equation by hand. The tests go
 * through the cases that the query treats differently: a segment without length, one that the
 * flight crosses or passes beyond, an upright one beside a nearly vertical flight, and one that
 * the flight runs along.
 */
#include "engine/collision/geometry/ArcClosestToSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/collision/geometry/ClosestPointOnSegment.h"

namespace zyn {
namespace {

// Feet on the segment's line step along its fast-normalised direction (relative error about
// 1/4096 of the distance stepped).
constexpr float kAlongTolerance = 2e-3f;

// Only the first count entries of times and points are results; Query zeroes the rest.
struct Results {
  int count;
  float times[4];
  Vector3 points[4];
};

Results Query(const BallisticArc& arc, const Vector3& a, const Vector3& b, bool steepSegment = false,
              bool clampNegative = false) {
  Results r{};
  r.count = ArcClosestToSegment(r.times, r.points, arc, a, b, steepSegment, clampNegative);
  return r;
}

void ExpectPoint(const Vector3& expected, const Vector3& actual, float tolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(ArcClosestToSegmentTest, AZeroLengthSegmentIsThePointQueryAtItsStart) {
  const BallisticArc arc{{0, 0, 0, 0}, {0, 0, 10, 0}, -10.0f, 3.0f};
  const Vector3 a{0, 0, 3, 0};
  // The ends are about 1e-5 apart, short enough to count as a single point. The times must then
  // equal those of the point query exactly, not just closely.
  const Results segment = Query(arc, a, Vector3{0, 0, 3 + 1e-5f, 0});
  float times[4];
  Vector3 points[4];
  ASSERT_EQ(segment.count, ArcClosestToPoint(times, points, arc, a, false));
  for (int i = 0; i < segment.count; ++i) EXPECT_EQ(segment.times[i], times[i]);
}

TEST(ArcClosestToSegmentTest, AJumpOverALedgeMeetsItAtTheSampledClosestApproach) {
  // Ledge along X at y = 5, z = 2; the jump travels along +Y.
  const BallisticArc arc{{0.5f, 0, 0, 0}, {0, 5, 8, 0}, -10.0f, 2.0f};
  const Vector3 a{-5, 5, 2, 0}, b{5, 5, 2, 0};
  const Results r = Query(arc, a, b);
  ASSERT_GE(r.count, 1);
  // At t = 1 the flight is over the ledge, at height 8 - 5 = 3, so 1 above it and falling. The
  // closest approach therefore comes a little later. It is found by sampling the 2 seconds in
  // steps of 0.0001, well below the tolerance of 0.002.
  double bestTime = 0, best = 1e30;
  for (int i = 0; i <= 20000; ++i) {
    const float t = arc.duration * i / 20000;
    const float d = ClosestPointOnSegment(nullptr, nullptr, ArcPosition(arc, t), a, b);
    if (d < best) best = d, bestTime = t;
  }
  EXPECT_NEAR(r.times[0], bestTime, 2e-3);
  ExpectPoint(Vector3{0.5f, 5, 2, 0}, r.points[0], 1e-4f);
}

TEST(ArcClosestToSegmentTest, PassingBeyondAnEndReportsTheClosestApproachToThatEnd) {
  const BallisticArc arc{{0, 0, 0, 0}, {0, 5, 8, 0}, -10.0f, 2.0f};
  // The flight stays at x 0 and the segment starts at x 2, so the nearest point of its line lies
  // before a. The answer must be the point query at a, with a itself as the point.
  const Vector3 a{2, 5, 2, 0}, b{6, 5, 2, 0};
  const Results r = Query(arc, a, b);
  float times[4];
  Vector3 points[4];
  const int expected = ArcClosestToPoint(times, points, arc, a, false);
  ASSERT_EQ(r.count, expected);
  ASSERT_GE(r.count, 1);
  EXPECT_EQ(r.times[0], times[0]);
  ExpectPoint(a, r.points[0], 0.0f);
}

TEST(ArcClosestToSegmentTest, WithoutGravityTheCrossingIsTheStraightLineTime) {
  const BallisticArc arc{{0, 0, 2, 0}, {0, 5, 0, 0}, 0.0f, 3.0f};
  const Results r = Query(arc, Vector3{-5, 5, 2, 0}, Vector3{5, 5, 2, 0});
  ASSERT_EQ(r.count, 1);
  EXPECT_NEAR(r.times[0], 1.0f, 1e-5f);
  ExpectPoint(Vector3{0, 5, 2, 0}, r.points[0], 1e-4f);
}

TEST(ArcClosestToSegmentTest, APoleIsMetWhereTheFlightCrossesItsLine) {
  // The flight reaches y 5 at t = 1, where its height is 5 - 5 = 0, between the pole's ends at -1
  // and 10.
  const BallisticArc arc{{0, 0, 0, 0}, {0, 5, 5, 0}, -10.0f, 3.0f};
  const Results r = Query(arc, Vector3{0, 5, -1, 0}, Vector3{0, 5, 10, 0});
  ASSERT_EQ(r.count, 1);
  EXPECT_NEAR(r.times[0], 1.0f, 1e-3f);
  ExpectPoint(Vector3{0, 5, 0, 0}, r.points[0], 5e-3f);
}

TEST(ArcClosestToSegmentTest, ANearlyVerticalFlightBesideAnUprightSegmentIsMatchedByHeight) {
  // The segment leans 0.025 rad: upright, yet gravity still moves the flight across it.
  const Vector3 a{0, 0, 2, 7}, b{0.1f, 0, 6, 9};
  struct Case {
    const char* name;
    BallisticArc arc;
    // Changes the answer for the same flight. It rises past the foot at height 2 and turns at 5,
    // below the top at 6: without the flag the time is the crossing of the foot, (10 - sqrt 60) /
    // 10 or about 0.225, and with it the apex at t = 1.
    bool steepSegment;
    // The root of start height + speed * t - 5 t^2 = the height of the end that is met. Falling
    // from 8 at speed 1 onto the top at 6 gives 5 t^2 + t - 2 = 0, so t is about 0.54. Flights
    // that start beside the segment, or already past it and falling, give 0.
    float time;
    Vector3 point;
  } cases[] = {
      {"rising from below, first crossing of the foot", {{0, 0, 0, 0}, {0, 0, 10, 0}, -10, 3}, false,
       (10.0f - std::sqrt(60.0f)) / 10.0f, {0, 0, 2, 7}},
      {"rising from below, apex within the span", {{0, 0, 0, 0}, {0, 0, 10, 0}, -10, 3}, true, 1.0f, {0, 0, 5, 7}},
      {"rising past the top", {{0, 0, 0, 0}, {0, 0, 12, 0}, -10, 3}, true, (12.0f - std::sqrt(24.0f)) / 10.0f,
       {0, 0, 6, 7}},
      {"starting above the top and rising", {{0, 0, 7, 0}, {0, 0, 1, 0}, -10, 3}, false, 0.0f, {0.1f, 0, 6, 9}},
      {"falling onto the top", {{0, 0, 8, 0}, {0, 0, -1, 0}, -10, 3}, false, (std::sqrt(41.0f) - 1.0f) / 10.0f,
       {0, 0, 6, 7}},
      {"falling within the span", {{0, 0, 3, 0}, {0, 0, -1, 0}, -10, 3}, false, 0.0f, {0, 0, 3, 7}},
      {"falling below the span", {{0, 0, 1, 0}, {0, 0, -1, 0}, -10, 3}, false, 0.0f, {0, 0, 2, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Results r = Query(c.arc, a, b, c.steepSegment);
    ASSERT_EQ(r.count, 1);
    EXPECT_NEAR(r.times[0], c.time, 1e-4f);
    ExpectPoint(c.point, r.points[0], 1e-4f);
    EXPECT_EQ(r.points[0].w, c.point.w);
  }
}

TEST(ArcClosestToSegmentTest, AFlightAlongTheSegmentIsMatchedByPositionAlongIt) {
  const Vector3 a{0, 2, 0, 0}, b{0, 8, 0, 0};
  struct Case {
    const char* name;
    Vector3 start;
    // Distance to the near end over the speed of 5, kept within the flight: from y 0 the end at 2
    // is met after 0.4. From -30 the flight only gets to -15 in its 3 seconds, so the time stops
    // at the duration.
    float time;
    Vector3 point;
  } cases[] = {
      {"near end ahead", {0, 0, 0, 0}, 0.4f, {0, 2, 0, 0}},
      {"starting between the ends", {0, 4, 0, 0}, 0.0f, {0, 4, 0, 0}},
      {"far end behind", {0, 10, 0, 0}, 0.0f, {0, 8, 0, 0}},
      {"near end still ahead at the end", {0, -30, 0, 0}, 3.0f, {0, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BallisticArc arc{c.start, {0, 5, 0, 0}, 0.0f, 3.0f};  // no gravity: straight along +Y
    const Results r = Query(arc, a, b);
    ASSERT_EQ(r.count, 1);
    EXPECT_NEAR(r.times[0], c.time, 1e-5f);
    ExpectPoint(c.point, r.points[0], kAlongTolerance);
  }
  // Travelling the other way exchanges the ends.
  const BallisticArc back{{0, 10, 0, 0}, {0, -5, 0, 0}, 0.0f, 3.0f};
  const Results r = Query(back, a, b);
  ASSERT_EQ(r.count, 1);
  EXPECT_NEAR(r.times[0], 0.4f, 1e-5f);
  ExpectPoint(b, r.points[0], 0.0f);
}

TEST(ArcClosestToSegmentTest, AFallAlongAnUprightSegmentWithTheSteepRulesUsesTheApex) {
  // Straight up beside a vertical pole: the along-segment rules with the steep flag.
  const Vector3 a{0, 0, 2, 0}, b{0, 0, 10, 0};
  const BallisticArc arc{{0, 0, 0, 0}, {0, 0, 10, 0}, -10.0f, 3.0f};  // apex 5 at t = 1
  const Results r = Query(arc, a, b, true);
  ASSERT_EQ(r.count, 1);
  EXPECT_NEAR(r.times[0], 1.0f, 1e-5f);
  // The foot is 3 along the segment from a, so a relative error of 1/4096 is about 0.0007, inside
  // the tolerance.
  ExpectPoint(Vector3{0, 0, 5, 0}, r.points[0], kAlongTolerance);
}

}  // namespace
}  // namespace zyn
