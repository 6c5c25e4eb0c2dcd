// The middleware's geometry rules: clamps and draws, segments and planes with their
// epsilon and clipping, boxes, quaternions, and the movers' braking and motion classes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Motion.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/geometry/Transform.h"
#include "engine/core/random/RuntimeRand.h"

namespace {

using bfx::Vec3;

// Pins the geometry helpers down with small cases worked by hand, and checks the closest-point and
// segment-distance functions against dense sampling as well. Much of it covers the edges of each
// rule: zero lengths, parallel directions, empty sets, ties and points exactly on a boundary.
// Exact comparisons are used where the expected numbers come out without rounding, tolerances
// where trigonometry or sampling enters. The motion tests go from single decisions to a simulated
// run of the braking rule.
TEST(GeometryScalarsTest, ClampsLimitsAndTheMoversSequence) {
  EXPECT_EQ(bfx::kEpsilon, std::ldexp(1.0f, -63));
  struct Case {
    float x, lo, hi, clamped;
  };
  // In the last case the limits are reversed and the lower one wins: 0.5 is below 2, so the result
  // is 2 although the upper limit is 1.
  const Case cases[] = {{5, 0, 1, 1}, {-5, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {0.5f, 2, 1, 2}};
  for (const Case& c : cases) EXPECT_EQ(bfx::Clamp(c.x, c.lo, c.hi), c.clamped) << c.x;
  EXPECT_EQ(bfx::Min4(4, 3, 2, 5), 2);
  // The limit is the second argument divided by the third, 6 / 2 = 3, and smaller values pass
  // unchanged. A zero third argument means no limit, so nothing is divided by zero.
  EXPECT_EQ(bfx::LimitByRate(10, 6, 2), 3);
  EXPECT_EQ(bfx::LimitByRate(1, 6, 2), 1);
  EXPECT_EQ(bfx::LimitByRate(10, 6, 0), 10);
  EXPECT_EQ(bfx::NextRandom16(0), 6532u);
  // The result stays within 16 bits: 6532 - 12271 = -5739, which wraps to 59797.
  EXPECT_EQ(bfx::NextRandom16(1), (6532u - 12271u) & 0xFFFFu);
  zyn::RuntimeSeedRand(1);
  const int first = zyn::RuntimeRand();
  // Seeding again replays the same first draw, so RandomRange can be compared with it. A range of
  // 0 to 32767 returns the draw unscaled.
  zyn::RuntimeSeedRand(1);
  EXPECT_EQ(bfx::RandomRange(0.0f, 32767.0f), static_cast<float>(first));
}

TEST(GeometryVectorTest, NormalisingANearZeroVectorGivesZero) {
  EXPECT_EQ(bfx::Vec3Normalize({3, 0, 4}), (Vec3{0.6f, 0, 0.8f}));
  // Dividing by so small a length would blow rounding noise up into a direction, so the result is
  // the zero vector; callers must be ready for a result without unit length.
  EXPECT_EQ(bfx::Vec3Normalize({0, 0, 1e-20f}), (Vec3{0, 0, 0}));
  EXPECT_EQ(bfx::Vec3Max({1, 5, -2}, {2, 3, -1}), (Vec3{2, 5, -1}));
}

TEST(GeometrySegmentTest, ClosestPointsAndSphereEntries) {
  // Both ends coincide, so there is no direction to project on and the shared point is the answer.
  EXPECT_EQ(bfx::ClosestPointOnSegment({1, 1, 1}, {1, 1, 1}, {5, 5, 5}), (Vec3{1, 1, 1}));
  EXPECT_EQ(bfx::ClosestPointOnSegment({0, 0, 0}, {10, 0, 0}, {4, 3, 0}), (Vec3{4, 0, 0}));
  EXPECT_EQ(bfx::ClosestPointOnSegment({0, 0, 0}, {10, 0, 0}, {-4, 3, 0}), (Vec3{0, 0, 0}));
  // The nearest point is the end (10, 0, 0); the offset (4, 3) gives 5.
  EXPECT_EQ(bfx::PointSegmentDistance({0, 0, 0}, {10, 0, 0}, {14, 3, 0}), 5.0f);
  EXPECT_EQ(bfx::RaySphereEntry({-10, 0, 0}, {1, 0, 0}, {0, 0, 0}, 2), 8.0f);
  // From inside the sphere the entry lies behind the origin, hence a negative value; it does not
  // mean a miss.
  EXPECT_LT(bfx::RaySphereEntry({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 2), 0.0f);
  // The ray passes 5 away from a sphere of radius 2. A miss gives the largest float, so it loses
  // any search for the nearest entry.
  EXPECT_EQ(bfx::RaySphereEntry({-10, 5, 0}, {1, 0, 0}, {0, 0, 0}, 2), bfx::kMaxFloat);
  // The height of 50 is ignored; only x and y count.
  EXPECT_EQ(bfx::RayCircleEntry2D({-10, 0, 50}, {1, 0, 0}, {0, 0, 0}, 2), 8.0f);
}

TEST(GeometryPlaneTest, IntersectionsAndClipping) {
  const bfx::Plane floor{{0, 0, 1}, 1};  // inside: z >= 1
  Vec3 hit;
  ASSERT_TRUE(bfx::SegmentPlaneIntersection({0, 0, 0}, {0, 0, 4}, floor, &hit));
  EXPECT_EQ(hit, (Vec3{0, 0, 1}));
  // A segment parallel to the plane has no single crossing point, so the call reports failure.
  EXPECT_FALSE(bfx::SegmentPlaneIntersection({0, 0, 0}, {4, 0, 0}, floor, &hit));

  const bfx::Plane slab[] = {{{0, 0, 1}, 0}, {{0, 0, -1}, -10}};  // 0 <= z <= 10
  Vec3 p0{0, 0, 2}, p1{0, 0, 8};
  EXPECT_TRUE(bfx::ClipSegmentToConvex(slab, 2, &p0, &p1));
  EXPECT_EQ(p0, (Vec3{0, 0, 2}));
  EXPECT_EQ(p1, (Vec3{0, 0, 8}));
  p0 = {0, 0, -5};
  p1 = {0, 0, 15};
  // Both ends are cut: the first plane moves p0 up to z = 0, the second moves p1 down to z = 10.
  EXPECT_TRUE(bfx::ClipSegmentToConvex(slab, 2, &p0, &p1));
  EXPECT_EQ(p0, (Vec3{0, 0, 0}));
  EXPECT_EQ(p1, (Vec3{0, 0, 10}));
  p0 = {0, 0, 20};
  p1 = {0, 0, 30};
  EXPECT_FALSE(bfx::ClipSegmentToConvex(slab, 2, &p0, &p1));
  // A failed clip still writes to its arguments: p1 has moved from 30 to 20, so callers must not
  // reuse the ends afterwards.
  EXPECT_EQ(p1, (Vec3{0, 0, 20}));

  struct Case {
    Vec3 point, direction;
    float tmin, tmax;
    bool kept;
    float outMin, outMax;
  };
  // The floor keeps z >= 1, so from z = 5 downwards the ray leaves at 5 - 1 = 4, and from z = -5
  // upwards it enters at 1 + 5 = 6. After a rejection the interval means nothing reliable: the
  // parallel case ends as 0 to 0, while the late entry keeps 0 to 5.
  const Case rays[] = {
      {{0, 0, 5}, {1, 0, 0}, 0, 9, true, 0, 9},      // parallel inside
      {{0, 0, -5}, {1, 0, 0}, 0, 9, false, 0, 0},    // parallel outside
      {{0, 0, 5}, {0, 0, -1}, 0, 9, true, 0, 4},     // leaves at t 4
      {{0, 0, 5}, {0, 0, -1}, 0, 3, true, 0, 3},     // leaves after tmax
      {{0, 0, -5}, {0, 0, 1}, 0, 9, true, 6, 9},     // enters at t 6
      {{0, 0, -5}, {0, 0, 1}, 0, 5, false, 0, 5},    // enters after tmax
  };
  for (const Case& c : rays) {
    bfx::RayInterval ray{c.point, c.direction, c.tmin, c.tmax};
    EXPECT_EQ(bfx::ClipRayToPlane(&ray, floor), c.kept) << c.point.z << " " << c.direction.z << " " << c.tmax;
    EXPECT_EQ(ray.tmin, c.outMin);
    EXPECT_EQ(ray.tmax, c.outMax);
  }
}

TEST(GeometryBoxTest, UnionsAxesDistancesAndPlacedBoxes) {
  const bfx::Box a{{0, 0, 0}, {1, 1, 1}};
  const bfx::Box b{{2, -1, 0}, {3, 0, 5}};
  const bfx::Box both[] = {a, b};
  const bfx::Box u = bfx::BoxOfBoxes(both, 2);
  EXPECT_EQ(u.min, (Vec3{0, -1, 0}));
  EXPECT_EQ(u.max, (Vec3{3, 1, 5}));
  // With no boxes the minimum stays at the largest float, a starting value that a real box would
  // lower.
  EXPECT_EQ(bfx::BoxOfBoxes(both, 0).min.x, bfx::kMaxFloat);
  // The faces belong to the box.
  EXPECT_TRUE(bfx::BoxContains(a, {1, 1, 1}));
  EXPECT_FALSE(bfx::BoxContains(a, {1, 1, 1.01f}));
  // On a tie the last axis wins.
  EXPECT_EQ(bfx::BoxLongestAxis(a), 2) << "a cube";
  EXPECT_EQ(bfx::BoxLongestAxis({{0, 0, 0}, {3, 2, 1}}), 0);
  EXPECT_EQ(bfx::BoxLongestAxis({{0, 0, 0}, {1, 3, 2}}), 1);
  // The point is 3 beyond the box in x, 4 in y and level with it in z, which gives 5.
  EXPECT_EQ(bfx::PointBoxDistance(a, {4, 5, 0.5f}), 5.0f);
  const bfx::Box placed = bfx::TransformBox(a, bfx::MatrixFromQuatPosition(bfx::kIdentityQuaternion, {10, 0, 0}));
  EXPECT_EQ(placed.min, (Vec3{10, 0, 0}));
  EXPECT_EQ(placed.max, (Vec3{11, 1, 1}));
}

TEST(GeometryQuaternionTest, NormalisingSlerpAndProducts) {
  const bfx::Quaternion zero{0, 0, 0, 0};
  const bfx::Quaternion normalised = bfx::QuatNormalize(zero);
  // A zero quaternion has no direction to scale, so it becomes the identity rotation instead of
  // dividing by zero.
  EXPECT_EQ(normalised.w, 1.0f);
  EXPECT_EQ(normalised.x, 0.0f);
  const float kHalfPi = 1.5707963f;
  const bfx::Quaternion quarter = bfx::QuatFromAxisAngle({0, 0, 1}, kHalfPi);
  // Two quarter turns make a half turn, whose quaternion has w = cos 90 degrees = 0 and z = 1.
  const bfx::Quaternion half = bfx::QuatMultiply(quarter, quarter);
  EXPECT_NEAR(half.w, 0.0f, 1e-6f);
  EXPECT_NEAR(half.z, 1.0f, 1e-6f);
  // Between q and -q the arc is empty: every point is q itself (up to sign).
  const bfx::Quaternion negated{-quarter.w, -quarter.x, -quarter.y, -quarter.z};
  const bfx::Quaternion mid = bfx::Slerp(quarter, negated).At(0.5f);
  // Only magnitudes are compared, because a quaternion and its negative describe the same
  // rotation.
  EXPECT_NEAR(std::fabs(mid.w), quarter.w, 1e-6f);
  EXPECT_NEAR(std::fabs(mid.z), quarter.z, 1e-6f);
  const bfx::Quaternion eighth = bfx::Slerp(bfx::kIdentityQuaternion, quarter).At(0.5f);
  // Halfway to a 90 degree turn is 45 degrees, and a quaternion stores the sine of half the angle,
  // 22.5 degrees, which is a quarter of kHalfPi.
  EXPECT_NEAR(eighth.z, std::sin(kHalfPi / 4), 1e-6f);
  const bfx::Matrix4 turned = bfx::MatrixFromQuatPosition(quarter, {1, 2, 3});
  const Vec3 x = bfx::TransformDirection({1, 0, 0}, turned);
  EXPECT_NEAR(x.y, 1.0f, 1e-6f);
  // The product must be the identity in its last row too, so this covers the position as well as
  // the rotation.
  const bfx::Matrix4 back = bfx::MatrixMultiply(turned, bfx::RigidInverse(turned));
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(back.m[r][c], r == c ? 1.0f : 0.0f, 1e-6f) << r << c;
  }
}

TEST(GeometrySegmentTest, TheClosestPointToALineByHandAndByBruteForce) {
  struct Case {
    const char* what;
    Vec3 p0, p1, q0, q1, expected;
  };
  // The first pair is a segment with ends, the second only names two points of an endless line. A
  // parallel line is equally near everywhere, and the segment's start is returned.
  const Case cases[] = {
      {"crossing above", {0, 0, 0}, {10, 0, 0}, {3, -1, 5}, {3, 1, 5}, {3, 0, 0}},
      {"parallel", {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {5, 1, 0}, {0, 0, 0}},
      {"before the start", {0, 0, 0}, {10, 0, 0}, {-4, -1, 1}, {-4, 1, 1}, {0, 0, 0}},
      {"beyond the end", {0, 0, 0}, {10, 0, 0}, {14, -1, 1}, {14, 1, 1}, {10, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(bfx::ClosestPointToLine(c.p0, c.p1, c.q0, c.q1), c.expected) << c.what;

  // The distance to the line from the result is the least over the whole segment.
  const auto toLine = [](const Vec3& p, const Vec3& q0, const Vec3& q1) {
    const Vec3 d = q1 - q0;
    const Vec3 r = p - q0;
    // Removes the part of r that runs along the line; the length of what is left is the distance.
    return bfx::Vec3Length(r - d * (bfx::Dot(r, d) / bfx::Dot(d, d)));
  };
  std::mt19937 random(5);
  std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
  const auto point = [&] { return Vec3{coordinate(random), coordinate(random), coordinate(random)}; };
  for (int trial = 0; trial < 50; ++trial) {
    const Vec3 p0 = point(), p1 = point(), q0 = point(), q1 = point();
    float least = bfx::kMaxFloat;
    for (int i = 0; i <= 4000; ++i) least = std::min(least, toLine(p0 + (p1 - p0) * (i / 4000.0f), q0, q1));
    // Compares distances, not points: for nearly parallel lines far-apart points are almost
    // equally close, while the least distance is still well defined. The tolerance allows for the
    // gaps between samples.
    EXPECT_NEAR(toLine(bfx::ClosestPointToLine(p0, p1, q0, q1), q0, q1), least, 2e-3f) << trial;
  }
}

TEST(GeometrySegmentTest, SegmentDistancesByHandAndByBruteForce) {
  struct Case {
    const char* what;
    Vec3 p0, p1, q0, q1;
    float expected;
  };
  // Where the segments do not face each other the ends decide. Apart end to end, (1, 0) and (4, 4)
  // are 3 and 4 apart, so 5; in the case beyond the ends, (1, 0) and (4, -1) give the root of 9 +
  // 1.
  const Case cases[] = {
      {"crossing", {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 0},
      {"skew, square above", {0, 0, 0}, {1, 0, 0}, {0.5f, -1, 1}, {0.5f, 1, 1}, 1},
      {"parallel, overlapping", {0, 0, 0}, {4, 0, 0}, {1, 3, 0}, {2, 3, 0}, 3},
      {"parallel, apart end to end", {0, 0, 0}, {1, 0, 0}, {4, 4, 0}, {9, 4, 0}, 5},
      {"the lines meet beyond the ends", {0, 0, 0}, {1, 0, 0}, {4, -1, 0}, {4, -5, 0}, std::sqrt(10.0f)},
      {"a point and a segment", {2, 2, 0}, {2, 2, 0}, {0, 0, 0}, {4, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(bfx::SegmentSegmentDistance(c.p0, c.p1, c.q0, c.q1), c.expected) << c.what;
  }

  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
  const auto point = [&] { return Vec3{coordinate(random), coordinate(random), coordinate(random)}; };
  for (int trial = 0; trial < 40; ++trial) {
    const Vec3 p0 = point(), p1 = point(), q0 = point(), q1 = point();
    // Sampled one side against the exact distance from each sample to the other segment.
    float least = bfx::kMaxFloat;
    for (int i = 0; i <= 2000; ++i) {
      // Only one segment is sampled, since the distance from each sample to the other is computed
      // directly. The sampled minimum can lie slightly above the true one but, apart from
      // rounding, not below it.
      least = std::min(least, bfx::PointSegmentDistance(q0, q1, p0 + (p1 - p0) * (i / 2000.0f)));
    }
    EXPECT_NEAR(bfx::SegmentSegmentDistance(p0, p1, q0, q1), least, 2e-3f) << trial;
  }
}

TEST(GeometryQuaternionTest, LookRotationsAndPlacementAxes) {
  struct Case {
    const char* what;
    Vec3 forward, up;
    Vec3 x, y, z;  // where the rotation takes each axis
  };
  // Forward becomes the image of x and up the image of y; z follows as their cross product. In the
  // second case forward has length 2 and up leans towards it, yet the result equals the first:
  // forward is normalised and keeps its direction, and up is squared to it.
  const Case cases[] = {
      {"forward x, up z", {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"an up not square to forward", {2, 0, 0}, {1, 0, 3}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {"forward y, up z", {0, 1, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {"forward -z, up y", {0, 0, -1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    // The position is deliberately not zero, because it must leave the axes unchanged.
    const bfx::AxisRows axes = bfx::PlacementAxes(bfx::LookRotation(c.forward, c.up), {7, 8, 9});
    for (const auto& [got, want] : {std::pair{axes.a, c.x}, std::pair{axes.b, c.y}, std::pair{axes.c, c.z}}) {
      EXPECT_NEAR(got.x, want.x, 1e-6f) << c.what;
      EXPECT_NEAR(got.y, want.y, 1e-6f) << c.what;
      EXPECT_NEAR(got.z, want.z, 1e-6f) << c.what;
    }
  }

  const bfx::Quaternion quarter = bfx::QuatFromAxisAngle({0, 0, 1}, 1.5707963f);
  const bfx::AxisRows turned = bfx::PlacementAxes(quarter, {1, 2, 3});
  const bfx::Matrix4 m = bfx::MatrixFromQuatPosition(quarter, {1, 2, 3});
  // The axes are the first three matrix rows, matched exactly. A row is where the rotation takes
  // that axis, so x goes to y and y to -x in this quarter turn.
  EXPECT_EQ(turned.a, (Vec3{m.m[0][0], m.m[0][1], m.m[0][2]}));
  EXPECT_EQ(turned.b, (Vec3{m.m[1][0], m.m[1][1], m.m[1][2]}));
  EXPECT_EQ(turned.c, (Vec3{m.m[2][0], m.m[2][1], m.m[2][2]}));
  EXPECT_NEAR(turned.a.y, 1.0f, 1e-6f);
  EXPECT_NEAR(turned.b.x, -1.0f, 1e-6f);

  const bfx::Matrix4 axes = bfx::MatrixFromAxes({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12});
  // The position fills the last row, and the last column is 0, 0, 0, 1.
  const float expected[4][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 1}};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(axes.m[r][c], expected[r][c]) << r << c;
  }
}

TEST(GeometryMotionTest, StoppingNeedsTheLimitOrRest) {
  struct Case {
    float x, v, limit;
    bool canStop;
  };
  // The target is at 0, so x is the offset from it and v must point the other way. The
  // deceleration needed is v * v / (2 * |x|): 16 / 20 = 0.8, which a limit of 1 allows and 0.5
  // does not. On the target only a zero velocity passes, however high the limit.
  const Case cases[] = {
      {10, -4, 1, true},    // needs 0.8
      {10, -4, 0.5f, false},
      {10, 4, 100, false},  // moving away
      {-10, 4, 1, true},
      {0, 0, 0, true},      // at rest on the target
      {0, 1, 100, false},
  };
  for (const Case& c : cases) EXPECT_EQ(bfx::CanStop(c.x, c.v, c.limit), c.canStop) << c.x << " " << c.v;
}

TEST(GeometryMotionTest, BrakingHeadsForTheTargetAndComesToRest) {
  // Moving away from the target: the whole velocity is taken back, within the limit.
  EXPECT_EQ(bfx::BrakeAcceleration(0, 10, -1, 100, 0.5f), 2.0f);
  // Taking back a velocity of -10 within 0.5 would need 20, so the limit of 4 applies.
  EXPECT_EQ(bfx::BrakeAcceleration(0, 10, -10, 4, 0.5f), 4.0f);
  // At rest far from the target: full acceleration towards it.
  EXPECT_EQ(bfx::BrakeAcceleration(0, 10, 0, 4, 0.5f), 4.0f);
  EXPECT_EQ(bfx::BrakeAcceleration(10, 0, 0, 4, 0.5f), -4.0f);
  // Run the rule: the offset closes and the velocity dies away without overshooting far.
  float position = 0, v = 0;
  const float dt = 0.1f;
  for (int step = 0; step < 400; ++step) {
    // The velocity is updated first and the position then moves with the new value; the bound on
    // overshoot holds for this order of steps.
    v += bfx::BrakeAcceleration(position, 10, v, 4, dt) * dt;
    position += v * dt;
    ASSERT_LT(position, 10.5f) << step;
  }
  EXPECT_NEAR(position, 10.0f, 0.1f);
  EXPECT_NEAR(v, 0.0f, 0.1f);
}

TEST(GeometryMotionTest, MotionClassesFollowSpeedAndHeading) {
  const Vec3 h{1, 0, 0};
  const bfx::MotionClass within = bfx::ClassifyMotion(h, {10, 0, 0}, 11, h, 2);
  EXPECT_FALSE(within.speeding);
  EXPECT_FALSE(within.slowing);
  EXPECT_TRUE(within.straight);
  // The band is not a fixed amount: from 10 to 11 counts as steady and to 12 as speeding, but from
  // 0 to 1, or from 1 down to 0, already counts as a change.
  EXPECT_TRUE(bfx::ClassifyMotion(h, {10, 0, 0}, 12, h, 2).speeding);
  EXPECT_TRUE(bfx::ClassifyMotion(h, {0, 0, 0}, 1, h, 2).speeding);
  EXPECT_TRUE(bfx::ClassifyMotion(h, {1, 0, 0}, 0, h, 2).slowing);
  EXPECT_TRUE(bfx::ClassifyMotion(h, {-10, 0, 0}, 10, h, 2).reversing);
  // Turning a right angle towards the wanted direction: the turn side about +Z.
  const bfx::MotionClass left = bfx::ClassifyMotion(h, {0, 10, 0}, 10, {0, -1, 0}, 2);
  EXPECT_TRUE(left.turning);
  EXPECT_TRUE(left.turnSide);
  EXPECT_FALSE(left.slowing);
  // Differs from the call before only in the fourth argument, now the opposite direction. That
  // alone flips turnSide and slowing, although the speed is 10 in both.
  const bfx::MotionClass right = bfx::ClassifyMotion(h, {0, 10, 0}, 10, {0, 1, 0}, 2);
  EXPECT_FALSE(right.turnSide);
  EXPECT_TRUE(right.slowing) << "turning away from the side wanted";
  // Slowing can also be set with the speed unchanged, here because the wanted direction is
  // opposite to the motion.
  EXPECT_TRUE(bfx::ClassifyMotion(h, {10, 0, 0}, 10, {-1, 0, 0}, 2).slowing) << "straight, the goal behind";
}

}  // namespace

namespace {

TEST(GeometryPlaneTest, LinesMeetPlanesAndPlanesShareLines) {
  const bfx::Plane floor{{0, 0, 1}, 2};
  bfx::Vec3 point;
  // The plane lies behind the line's direction, 8 back from z = 10, and is still found, because a
  // line runs both ways.
  ASSERT_TRUE(bfx::LinePlaneIntersection({{3, 4, 10}, {0, 0, 1}}, floor, &point));
  EXPECT_EQ(point, (bfx::Vec3{3, 4, 2}));
  EXPECT_FALSE(bfx::LinePlaneIntersection({{3, 4, 10}, {1, 0, 0}}, floor, &point));
  const bfx::Plane wall{{1, 0, 0}, 5};
  bfx::Line shared;
  ASSERT_TRUE(bfx::PlanePlaneIntersection(floor, wall, &shared));
  EXPECT_EQ(shared.point, (bfx::Vec3{5, 0, 2}));
  // Either direction along the shared line is right, so the sign is left open.
  EXPECT_EQ(std::fabs(shared.direction.y), 1.0f);
  // Opposite normals are still parallel, so these planes have no line in common.
  EXPECT_FALSE(bfx::PlanePlaneIntersection(floor, {{0, 0, -1}, 3}, &shared));
}

TEST(GeometryPointSetTest, RadiusCentroidAndFarthestPoint) {
  const bfx::Vec3 square[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  // The farthest corner from the origin is (2, 2, 0), at the root of 4 + 4.
  EXPECT_EQ(bfx::PointSetRadius(square, 4, {0, 0, 0}), std::sqrt(8.0f));
  EXPECT_EQ(bfx::PointSetRadius(square, 0, {0, 0, 0}), 0.0f);
  EXPECT_EQ(bfx::PolygonCentroid(square, 4), (bfx::Vec3{1, 1, 0}));
  EXPECT_EQ(bfx::PolygonCentroid(square, 0), (bfx::Vec3{0, 0, 0}));
  EXPECT_EQ(bfx::PolygonCentroid(square, 2), (bfx::Vec3{1, 0, 0}));
  const bfx::Vec3 inLine[] = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
  // An area-weighted centroid would divide by zero for points in a line; the mean of the x values
  // is (0 + 1 + 3) / 3.
  EXPECT_EQ(bfx::PolygonCentroid(inLine, 3), (bfx::Vec3{4.0f / 3.0f, 0, 0})) << "no area: the mean";
  const bfx::Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {5, 1, 0}, {-2, 3, 0}, {9, 3, 0}};
  // The line runs through the first two points, here the x axis, so the remaining distances are 1,
  // 3 and 3.
  EXPECT_EQ(bfx::FarthestFromLine(points, 5), 3) << "the first of the two at distance 3";
  // With just the two points that define the line, none lies off it and the index is 0.
  EXPECT_EQ(bfx::FarthestFromLine(points, 2), 0);
}

}  // namespace
