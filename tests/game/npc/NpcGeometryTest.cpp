#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random/Random.h"
#include "game/npc/NpcGeometry.h"

namespace zyn {
namespace {

constexpr float kPi = 3.14159265f;

Vector3 P(float x, float y, float z = 0.0f) { return {x, y, z, 0.0f}; }

TEST(NpcRandom, NextBelowStepsTheStateWhateverTheModulus) {
  Random a;
  Random b;
  EXPECT_EQ(a.NextBelow(1), 0u);
  EXPECT_EQ(b.NextBelow(1), 0u);
  EXPECT_EQ(a.high, b.high) << "equal states give equal draws";
  Random reference;
  const uint32_t first = reference.Next();
  Random c;
  EXPECT_EQ(c.NextBelow(7), first % 7);
  // A modulus of zero has no answer: 0, and the generator still steps, so the draws after it
  // are the ones they would have been.
  Random zero;
  Random stepped;
  EXPECT_EQ(zero.NextBelow(0), 0u);
  stepped.Next();
  EXPECT_EQ(zero.low, stepped.low);
  EXPECT_EQ(zero.high, stepped.high);
  EXPECT_EQ(zero.NextBelow(1000), stepped.NextBelow(1000));
}

TEST(NpcGeometry, NearZeroIsStrictOnXAndYOnly) {
  EXPECT_FALSE(IsNearZeroXY(P(kNearZeroXY, 0.0f)));
  EXPECT_FALSE(IsNearZeroXY(P(0.0f, -kNearZeroXY)));
  EXPECT_TRUE(IsNearZeroXY(P(0.0f, 0.0f, 1000.0f)));
  EXPECT_TRUE(IsNearZeroXY(P(kNearZeroXY * 0.5f, -kNearZeroXY * 0.5f)));
}

TEST(NpcGeometry, VerticalWeightStartsAbove250) {
  EXPECT_FLOAT_EQ(VerticallyWeightedDistanceSquared(P(0, 0, 0), P(3, 4, 250)), 25.0f + 250.0f * 250.0f);
  EXPECT_FLOAT_EQ(VerticallyWeightedDistanceSquared(P(0, 0, 251), P(0, 0, 0)), 2510.0f * 2510.0f);
}

TEST(NpcGeometry, PointSegmentDistanceClampsToTheEnds) {
  struct Case {
    Vector3 p, a, b;
    float distance2, t;
  };
  const Case cases[] = {
      {P(-2, 1), P(0, 0), P(10, 0), 5.0f, 0.0f},   // before a
      {P(13, 4), P(0, 0), P(10, 0), 25.0f, 1.0f},  // beyond b
      {P(4, 3), P(0, 0), P(10, 0), 9.0f, 0.4f},    // along
      {P(3, 4), P(0, 0), P(0, 0), 25.0f, 0.0f},    // zero length: the distance to a
  };
  for (const Case& c : cases) {
    float t = -7.0f;
    EXPECT_FLOAT_EQ(PointSegmentDistanceSquared(c.p, c.a, c.b, &t), c.distance2);
    EXPECT_FLOAT_EQ(t, c.t);
  }
  EXPECT_FLOAT_EQ(PointSegmentDistanceSquared(P(4, 3), P(0, 0), P(10, 0)), 9.0f) << "no out parameter";
}

TEST(NpcGeometry, AnglesInTheGroundPlane) {
  EXPECT_NEAR(CosAngleXYToPoint(P(1, 1, 5), P(2, 0, 9), P(1, 4, -3)), 0.0f, 1e-6f);
  EXPECT_NEAR(CosAngleXYToPoint(P(0, 0), P(0, 3), P(0, 8, 100)), 1.0f, 1e-6f);
  // u.q = 1, v.q = -1: atan2(1, -1) = 3pi/4.
  EXPECT_NEAR(AngleInPlane(P(1, 1), P(1, 0), P(0, 1), P(2, 0)), 0.75f * kPi, 1e-6f);
}

TEST(NpcGeometry, YawDifferenceNeedsAFacingLongerThanATenth) {
  // The longest facing whose square is still at most 0.01, and the next float above it.
  float tenth = std::sqrt(0.01f);
  while (tenth * tenth > 0.01f) tenth = std::nextafter(tenth, 0.0f);
  while (std::nextafter(tenth, 1.0f) * std::nextafter(tenth, 1.0f) <= 0.01f) tenth = std::nextafter(tenth, 1.0f);
  EXPECT_EQ(YawDifferenceFromFacing(P(0, 0), P(tenth, 0.0f), P(0, 10)), 0.0f);
  // Facing +x (yaw pi/2), the point straight ahead along +y (yaw 0): +pi/2.
  EXPECT_NEAR(YawDifferenceFromFacing(P(0, 0), P(std::nextafter(tenth, 1.0f), 0.0f), P(0, 10)), kPi / 2, 1e-5f);
  // Facing -y (yaw pi) to a point at -x, -y... wraps into (-pi, pi].
  const float turn = YawDifferenceFromFacing(P(0, 0), P(-1, -0.01f), P(1, -0.01f));
  EXPECT_GT(turn, -kPi);
  EXPECT_LE(turn, kPi);
  EXPECT_NEAR(std::fabs(turn), kPi, 0.03f);
}

TEST(NpcGeometry, SegmentCrossingCountsAnEndOnTheLineOnce) {
  Vector3 at = {};
  // A clean crossing: p-q from (5,-5) to (5,5) over c-d from (0,0,2) to (10,0,4).
  EXPECT_TRUE(IntersectSegmentsXY(P(5, -5), P(0, 0, 2), &at, P(10, 0, 4), P(5, 5)));
  EXPECT_FLOAT_EQ(at.x, 5.0f);
  EXPECT_FLOAT_EQ(at.y, 0.0f);
  EXPECT_FLOAT_EQ(at.z, 3.0f);
  // p on the line (sp = 0), q below it: crossing at p.
  EXPECT_TRUE(IntersectSegmentsXY(P(3, 0), P(0, 0), &at, P(10, 0), P(3, -4)));
  EXPECT_FLOAT_EQ(at.x, 3.0f);
  // Both ends on the line: no crossing.
  EXPECT_FALSE(IntersectSegmentsXY(P(3, 0), P(0, 0), &at, P(10, 0), P(6, 0)));
  // The same side, beyond an end, and a zero-length segment.
  EXPECT_FALSE(IntersectSegmentsXY(P(3, 1), P(0, 0), &at, P(10, 0), P(6, 4)));
  EXPECT_FALSE(IntersectSegmentsXY(P(12, -1), P(0, 0), &at, P(10, 0), P(12, 1)));
  EXPECT_FALSE(IntersectSegmentsXY(P(0, -1), P(2, 2), &at, P(2, 2), P(0, 1)));
}

TEST(NpcGeometry, MatrixForwardIsTheNegatedSecondRow) {
  Matrix m;
  m.SetIdentity();
  m.m[1][0] = 0.5f;
  m.m[1][1] = -0.25f;
  m.m[1][3] = 9.0f;
  const Vector3 forward = GetMatrixForward(m);
  EXPECT_FLOAT_EQ(forward.x, -0.5f);
  EXPECT_FLOAT_EQ(forward.y, 0.25f);
  EXPECT_FLOAT_EQ(forward.w, 0.0f) << "a direction";
}

}  // namespace
}  // namespace zyn
