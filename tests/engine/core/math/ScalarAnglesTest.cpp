/*
 * Checks scalar helpers and angle functions mostly where their result changes course: NaN, crossed
 * bounds, the edges of a tolerance, the wrap at a full turn and directions without a heading. A
 * heading starts at -Y and grows towards +X, and a positive pitch points down. Headings and
 * pitches come back wrapped to a full turn, which is why an upward pitch appears just below 2 pi.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"

namespace zyn {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ScalarTest, ComparisonsKeepTheFirstArgumentWhenUnordered) {
  const float one = 1.0f, two = 2.0f, three = 3.0f, nan = kNaN;
  EXPECT_EQ(MinFloat(&one, &two), 1.0f);
  EXPECT_EQ(MaxFloat(&one, &two), 2.0f);
  // Any comparison with NaN is false, so the first argument stays: a number in first place
  // survives, while a NaN in first place is passed on.
  EXPECT_EQ(MinFloat(&one, &nan), 1.0f);
  EXPECT_TRUE(std::isnan(MaxFloat(&nan, &one)));
  EXPECT_EQ(MaxOf3(&one, &three, &two), 3.0f);
  // Zero counts as positive, so the sign is never 0.
  EXPECT_EQ(SignOf(0.0f), 1.0f);
  EXPECT_EQ(SignOf(-0.5f), -1.0f);
  EXPECT_EQ(ClampFloat(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(ClampFloatRef(&three, &one, &two), 2.0f);
  EXPECT_EQ(AbsFloat(-2.5f), 2.5f);
}

TEST(ScalarTest, ClampIntRefKeepsTheLowBoundWhenTheBoundsCross) {
  struct Case {
    int32_t value, low, high, want;
  };
  // In the fourth case 4 is below the low bound 7 and also above the high bound 2, and the low
  // bound wins. INT32_MIN minus the high bound 1 would overflow, so the clamp must compare the
  // values directly.
  const Case cases[] = {{-5, 0, 9, 0}, {12, 0, 9, 9}, {4, 0, 9, 4}, {4, 7, 2, 7}, {INT32_MIN, -1, 1, -1}};
  for (const Case& c : cases) EXPECT_EQ(ClampIntRef(&c.value, &c.low, &c.high), c.want) << c.value;
}

TEST(ScalarTest, NearlyEqualTolerances) {
  EXPECT_TRUE(NearlyEqual(1.0f, 1.0009f));
  EXPECT_FALSE(NearlyEqual(1.0f, 1.0011f));
  // The fine comparison includes the bound only when the second value is the smaller.
  EXPECT_TRUE(NearlyEqualFine(0.00001f, 0.0f));
  EXPECT_FALSE(NearlyEqualFine(0.0f, 0.00001f));
  EXPECT_TRUE(NearlyEqualFine(2.0f, 2.000005f));
  EXPECT_FALSE(NearlyEqualFine(2.0f, 2.00002f));
}

TEST(ScalarTest, SafeInverseTrigonometryClampsItsArgument) {
  EXPECT_EQ(SafeAcos(1.0001f), 0.0f);
  EXPECT_FLOAT_EQ(SafeAcos(-3.0f), kPi);
  EXPECT_FLOAT_EQ(SafeAsin(2.0f), kHalfPi);
  // The conversion truncates towards zero: 1234.5 becomes 1234, and -1.9 becomes -1 where rounding
  // down would give -2.
  EXPECT_EQ(SecondsToMilliseconds(1.2345f), 1234);
  EXPECT_EQ(SecondsToMilliseconds(-0.0019f), -1);
  // Casting a float that does not fit to an integer is undefined in C++, so large values must stop
  // at the limits and NaN must become 0.
  EXPECT_EQ(SecondsToMilliseconds(1e10f), INT32_MAX);
  EXPECT_EQ(SecondsToMilliseconds(-1e10f), INT32_MIN);
  EXPECT_EQ(SecondsToMilliseconds(kNaN), 0);
  EXPECT_FLOAT_EQ(MillisecondsToSeconds(2500u), 2.5f);
}

TEST(FastAtan2Test, SpecialValues) {
  EXPECT_EQ(FastAtan2(0.0f, 0.0f), 0.0f);
  // On the negative x axis the sign of a zero y picks the side: +0 gives pi and -0 gives -pi. With
  // x = 0 the quotient y / x cannot be used at all.
  EXPECT_FLOAT_EQ(FastAtan2(0.0f, -1.0f), kPi);
  EXPECT_FLOAT_EQ(FastAtan2(-0.0f, -1.0f), -kPi);
  EXPECT_FLOAT_EQ(FastAtan2(1.0f, 0.0f), kHalfPi);
  EXPECT_FLOAT_EQ(FastAtan2(-1.0f, 0.0f), -kHalfPi);
}

TEST(FastAtan2Test, StaysCloseToTheExactArcTangentAllRoundTheCircle) {
  double worst = 0.0;
  for (int i = 0; i < 3600; ++i) {
    // The half step keeps the samples off the axes and diagonals; the axes have their own checks
    // in the test above.
    const double angle = -M_PI + (i + 0.5) * (2.0 * M_PI / 3600.0);
    for (float radius : {0.01f, 1.0f, 300.0f}) {
      const float x = static_cast<float>(radius * std::cos(angle));
      const float y = static_cast<float>(radius * std::sin(angle));
      // The reference uses the rounded x and y, not the original angle, so that only the
      // function's own error is measured. The radius should not matter, as only the ratio counts.
      worst = std::fmax(worst, std::fabs(FastAtan2(y, x) - std::atan2(double(y), double(x))));
    }
  }
  EXPECT_LT(worst, 1.5e-6);
}

TEST(AngleTest, WrappingLandsInItsInterval) {
  struct Case {
    float angle, twoPi, pi;
  } cases[] = {
      {0.0f, 0.0f, 0.0f},
      {-0.5f, kTwoPi - 0.5f, -0.5f},
      {7.0f, 7.0f - kTwoPi, 7.0f - kTwoPi},
      {4.0f, 4.0f, 4.0f - kTwoPi},
      {-1e-9f, 0.0f, 0.0f},  // the fraction rounds to a whole turn
      {3.0f * kTwoPi + 1.0f, 1.0f, 1.0f},
  };
  // 4.0 lies beyond pi, so the symmetric wrap gives about -2.283 while the other leaves it alone.
  // For -1e-9, adding a full turn rounds to kTwoPi itself, which the half-open interval excludes,
  // so the result must be 0.
  for (const Case& c : cases) {
    const float wrapped = WrapAngleTwoPi(c.angle);
    EXPECT_NEAR(wrapped, c.twoPi, 2e-6f) << c.angle;
    EXPECT_GE(wrapped, 0.0f);
    EXPECT_LT(wrapped, kTwoPi);
    EXPECT_NEAR(WrapAnglePi(c.angle), c.pi, 2e-6f) << c.angle;
  }
  // The difference is second minus first, taken the short way: from 6.2 to 0.1 it is about +0.183,
  // not -6.1.
  EXPECT_NEAR(AngleDifference(6.2f, 0.1f), 0.1f - 6.2f + kTwoPi, 1e-6f);
}

TEST(AngleTest, TurnAngleTowardsTakesTheShorterWayAndLandsExactly) {
  struct Case {
    float angle, target, step, expected;
  } cases[] = {
      {6.2f, 0.1f, 0.5f, 0.1f},                   // crosses zero, within reach: exact target
      {6.2f, 0.1f, 0.1f, 6.2f + 0.1f - kTwoPi},   // crosses zero by one step, wrapped
      {1.0f, 3.0f, 0.5f, 1.5f},
      {3.0f, 1.0f, 0.5f, 2.5f},
      {2.0f, 2.0f, 0.5f, 2.0f},
  };
  for (const Case& c : cases) {
    float angle = c.angle;
    TurnAngleTowards(&angle, c.target, c.step);
    EXPECT_NEAR(angle, c.expected, 1e-5f) << c.angle << " -> " << c.target;
  }
  // The table allows an error of 1e-5. Here the target must be stored exactly, since adding the
  // difference to the angle could leave a rounding error that never settles.
  float angle = 6.2f;
  TurnAngleTowards(&angle, 0.1f, 0.5f);
  EXPECT_EQ(angle, 0.1f);
}

TEST(AngleTest, HeadingOfAZRotatedForwardAxisIsTheRotationAngle) {
  for (float heading : {0.0f, 0.3f, 1.5f, 3.0f, 4.5f, 6.1f}) {
    Matrix rotation;
    rotation.FromEuler(Euler{0.0f, 0.0f, heading, 0});
    // The forward axis (0, -1, 0) turned by h becomes (sin h, -cos h, 0), which
    // DirectionFromHeading must give as well.
    const Vector3 forward = TransformVector(Vector3{0, -1, 0, 0}, rotation);
    const Vector3 expected = DirectionFromHeading(heading);
    EXPECT_NEAR(forward.x, expected.x, 1e-6f);
    EXPECT_NEAR(forward.y, expected.y, 1e-6f);
    EXPECT_NEAR(HeadingOf(forward), heading, 2e-6f);
  }
  EXPECT_NEAR(HeadingOf(Vector3{1, 0, 0, 0}), kHalfPi, 1e-6f);  // a growing heading turns to +X
  // The offset from the first point to the second is (0, -1, 0), the direction of heading 0.
  EXPECT_NEAR(HeadingBetween(Vector3{1, 1, 0, 0}, Vector3{1, 0, 0, 0}), 0.0f, 1e-6f);
}

TEST(AngleTest, RisingDirectionsHaveANegativeWrappedPitch) {
  EXPECT_NEAR(PitchOf(Vector3{0, -1, 1, 0}), kTwoPi - kPi / 4, 1e-6f);
  EXPECT_NEAR(PitchOf(Vector3{0, -1, -1, 0}), kPi / 4, 1e-6f);
  // The target lies 1 across and 1 down, so the pitch is 45 degrees. It lies along +X, so the
  // heading is a quarter turn; the y angle stays exactly 0.
  const Euler look = EulerBetweenPoints(Vector3{0, 0, 0, 0}, Vector3{1, 0, -1, 0});
  EXPECT_NEAR(look.x, kPi / 4, 1e-6f);
  EXPECT_EQ(look.y, 0.0f);
  EXPECT_NEAR(look.z, kHalfPi, 1e-6f);
  EXPECT_NEAR(PitchBetween(Vector3{0, 0, 0, 0}, Vector3{0, 0, -2, 0}), kHalfPi, 1e-6f);
  EXPECT_EQ(EulerFromDirection(Vector3{0, -1, 0, 0}).z, 0.0f);
}

TEST(AngleTest, AnglesBetweenDirections) {
  EXPECT_NEAR(HeadingDifference(Vector3{0, -1, 0, 0}, Vector3{1, 0, 0, 0}), kHalfPi, 1e-6f);
  // A vertical direction has no heading, and the difference is then defined as 0.
  EXPECT_EQ(HeadingDifference(Vector3{0, 0, 1, 0}, Vector3{1, 0, 0, 0}), 0.0f);
  // The fast normalisation's error e in the dot product moves acos near its ends by about
  // sqrt(2e): a few hundredths of a radian.
  EXPECT_NEAR(AngleBetweenVectors(Vector3{2, 0, 0, 0}, Vector3{5, 0, 0, 0}), 0.0f, 0.04f);
  EXPECT_NEAR(AngleBetweenVectors(Vector3{2, 0, 0, 0}, Vector3{-5, 0, 0, 0}), kPi, 0.04f);
  EXPECT_NEAR(AngleBetweenVectors(Vector3{2, 0, 0, 0}, Vector3{0, 0, 3, 0}), kHalfPi, 1e-3f);
  // With such different lengths the approximate normalisation may push the cosine past 1, where a
  // plain acos returns NaN. Only that is ruled out here.
  EXPECT_FALSE(std::isnan(AngleBetweenVectors(Vector3{1e-3f, 0, 0, 0}, Vector3{7e4f, 0, 0, 0})));
  // The -1 is a marker: when a vector has no XY part the call returns false and must leave the
  // output as it was.
  float angle = -1.0f;
  EXPECT_FALSE(AngleBetweenXY(&angle, Vector3{0, 0, 1, 0}, Vector3{1, 0, 0, 0}));
  EXPECT_EQ(angle, -1.0f);
  // The z values 5 and -5 are ignored; (1, 1) and (-1, 1) are perpendicular in the plane.
  EXPECT_TRUE(AngleBetweenXY(&angle, Vector3{1, 1, 5, 0}, Vector3{-1, 1, -5, 0}));
  EXPECT_NEAR(angle, kHalfPi, 1e-3f);
}

}  // namespace
}  // namespace zyn
