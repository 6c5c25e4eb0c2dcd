/*
 * Checks the vector types' length, normalising, product, rotation and projection functions against
 * results worked out by hand or in double. Most tests run a table of inputs through one group of
 * functions, and the inputs sit on both sides of the limits of float range. The fourth lane, w,
 * gets its own checks throughout: some functions scale it, some clear it and some ignore it. Fast
 * normalising is held to kFastRsqrtTolerance, while the OrZero forms must be within 1e-6 or exact.
 */
#include "engine/core/math/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/core/math/MathTestSupport.h"

namespace zyn {
namespace {

using test::kFastRsqrtTolerance;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kQuietNaN = std::numeric_limits<float>::quiet_NaN();

TEST(VectorTest, FastNormalisationsStayWithinTheEstimateErrorAndScaleAllFourLanes) {
  struct Case {
    Vector3 v;
  } cases[] = {{{3, 4, 12, 2}}, {{1e-3f, -2e-3f, 5e-4f, 1}}, {{-7e5f, 3e5f, 1e5f, 0}}, {{0, 0, -9, 4}}};
  for (const Case& c : cases) {
    // Squares and sums in double, so the reference length adds no rounding of its own to speak of.
    // {3, 4, 12} gives sqrt(169) = 13, hence an expected w of 2 / 13.
    const float length = std::sqrt(double(c.v.x) * c.v.x + double(c.v.y) * c.v.y + double(c.v.z) * c.v.z);
    Vector3 fast = c.v;
    fast.Normalize();
    EXPECT_NEAR(fast.Length(), 1.0f, kFastRsqrtTolerance);
    // The tolerance is relative to the expected value, so the row with w = 0 allows no error at
    // all: its w must stay exactly 0.
    EXPECT_NEAR(fast.w, c.v.w / length, std::fabs(c.v.w / length) * kFastRsqrtTolerance);
    Vector3 copy;
    c.v.GetNormalized(&copy);
    // Exact equality on purpose: the copying form must give the same estimate as the in-place
    // form, not just one within tolerance.
    EXPECT_EQ(copy.x, fast.x);

    Vector3 exact = c.v;
    exact.NormalizeOrZero();
    EXPECT_NEAR(exact.Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(exact.x, c.v.x / length, 1e-6f);
  }
}

TEST(VectorTest, HorizontalNormalisationsUseOnlyXAndY) {
  Vector3 v{3, 4, 100, 5};
  Vector3 fast;
  NormalizeXYFast(&fast, v);
  EXPECT_NEAR(fast.LengthXY(), 1.0f, kFastRsqrtTolerance);
  // The length is taken from x and y alone, sqrt(9 + 16) = 5, but it divides the other lanes too:
  // z becomes 100 / 5 = 20 and, below, w becomes 5 / 5 = 1.
  EXPECT_NEAR(fast.z, 20.0f, 20.0f * kFastRsqrtTolerance);
  v.NormalizeXYOrZero();
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
  EXPECT_FLOAT_EQ(v.z, 20.0f);
  EXPECT_FLOAT_EQ(v.w, 1.0f);
}

TEST(VectorTest, UnusableLengthsNormaliseToZero) {
  // Each row fails in the squared length. 1e-20 squared is 1e-40, below the smallest normal float,
  // and 3e19 squared is 9e38, above the largest, although both components are finite. The w of 7
  // must not make a zero vector usable.
  const Vector3 unusable[] = {{0, 0, 0, 7}, {1e-20f, 0, 0, 1}, {kInf, 0, 0, 1}, {kQuietNaN, 1, 1, 1}, {3e19f, 3e19f, 0, 1}};
  for (const Vector3& v : unusable) {
    Vector3 n = v;
    n.NormalizeOrZero();
    // A NaN compares unequal to 0, so this also fails if a NaN leaks into a lane.
    EXPECT_TRUE(n.x == 0 && n.y == 0 && n.z == 0 && n.w == 0) << v.x;
    EXPECT_FALSE(v.IsNormalizable());
  }
  // Has a length of 5, but none in the XY plane, so the horizontal form must clear z as well
  // instead of dividing it by zero.
  Vector3 vertical{0, 0, 5, 1};
  EXPECT_FALSE(vertical.HasLengthXY());
  vertical.NormalizeXYOrZero();
  EXPECT_EQ(vertical.z, 0.0f);
  Vector4 colour{0, 0, 0, 0};
  colour.NormalizeOrZero();
  EXPECT_EQ(colour.w, 0.0f);
  // Vector4 counts w in its length: here the length is 2 and w becomes 1, where a Vector3 with
  // only w set counts as zero.
  Vector4 alphaOnly{0, 0, 0, 2};
  alphaOnly.NormalizeOrZero();
  EXPECT_EQ(alphaOnly.w, 1.0f);
}

TEST(VectorTest, UnitOrGivesTheExactDirectionOrTheFallbackForEveryUnusableLength) {
  // One rule for every caller: what IsNormalizable refuses takes the fallback, so a NaN or an
  // infinite vector never comes back as a NaN direction, nor an underflowing one as a huge one.
  const Vector3 fallback{0, 0, -1, 0};
  const Vector3 unusable[] = {{0, 0, 0, 7}, {1e-20f, 0, 0, 1}, {kInf, 0, 0, 1}, {kQuietNaN, 1, 1, 1}, {3e19f, 3e19f, 0, 1}};
  for (const Vector3& v : unusable) {
    const Vector3 u = UnitOr(v, fallback);
    EXPECT_TRUE(u.x == fallback.x && u.y == fallback.y && u.z == fallback.z) << v.x;
  }
  struct Case {
    Vector3 v;
    Vector3 unit;
  };
  // Lengths near the limits that still work: 2e-10 squared is 4e-20 and 1e18 squared is 1e36, both
  // normal floats. The first row has length 5, and its w of 9 must come back as 0, not as 9 / 5.
  const Case usable[] = {{{3, 0, 4, 9}, {0.6f, 0, 0.8f, 0}}, {{0, -2e-10f, 0, 0}, {0, -1, 0, 0}}, {{0, 0, 1e18f, 0}, {0, 0, 1, 0}}};
  for (const Case& c : usable) {
    const Vector3 u = UnitOr(c.v, fallback);
    EXPECT_EQ(u.x, c.unit.x);
    EXPECT_EQ(u.y, c.unit.y);
    EXPECT_EQ(u.z, c.unit.z);
    EXPECT_EQ(u.w, 0.0f);
  }
}

TEST(VectorTest, PredicatesIgnoreTheWLane) {
  struct Case {
    Vector3 v;
    // Expected answers in the order of the checks below. The near-zero limit lies between 1/20000
    // (0.00005) and 1/16384 (about 0.00006). The 5e-20 row is not zero, yet its squared length of
    // 7.5e-39 is below the normal float range, so it can't be normalised.
    bool zero, nearZero, normalizable, lengthXY, finite;
  } cases[] = {
      {{0, 0, 0, kQuietNaN}, true, true, false, false, true},
      {{-0.0f, 0, 0, 1}, true, true, false, false, true},
      {{1.0f / 20000, 0, 0, 0}, false, true, true, true, true},
      {{0, 0, 1.0f / 16384, 0}, false, false, true, false, true},
      {{0, 0, kInf, 0}, false, false, false, false, false},
      {{kQuietNaN, 0, 0, 0}, false, false, false, false, false},
      {{5e-20f, 5e-20f, 5e-20f, 0}, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.x << " " << c.v.y << " " << c.v.z);
    EXPECT_EQ(c.v.IsZero(), c.zero);
    EXPECT_EQ(c.v.IsNearZero(), c.nearZero);
    EXPECT_EQ(c.v.IsNormalizable(), c.normalizable);
    EXPECT_EQ(c.v.HasLengthXY(), c.lengthXY);
    EXPECT_EQ(c.v.IsFinite(), c.finite);
  }
  // Unlike Vector3, Vector4 counts w here. The extra parentheses keep the macro from splitting its
  // argument at the commas inside the braces.
  EXPECT_FALSE((Vector4{1, 2, 3, kInf}.IsFinite()));
}

TEST(VectorTest, ProductsAndLaneArithmetic) {
  const Vector3 x{1, 0, 0, 5}, y{0, 1, 0, 5};
  const Vector3 z = Cross(x, y);
  EXPECT_EQ(z.z, 1.0f);
  EXPECT_EQ(z.w, 0.0f);
  // 1*4 + 2*5 + 3*6 = 32 in every lane; counting the w lanes would add 81.
  const Vector3 splat = Dot3Splat(Vector3{1, 2, 3, 9}, Vector3{4, 5, 6, 9});
  EXPECT_TRUE(splat.x == 32 && splat.y == 32 && splat.z == 32 && splat.w == 32);
  EXPECT_EQ(DotXY(Vector3{1, 2, 3, 0}, Vector3{4, 5, 6, 0}), 14.0f);
  EXPECT_EQ(Distance(Vector3{1, 1, 1, 0}, Vector3{4, 5, 1, 99}), 5.0f);

  // Step by step: {2, 3, 4, 5} after the addition, {4, 6, 8, 10} doubled, {4, 6, 8, 0} after
  // taking 10 from w, and {2, 3, 4, 0} halved. So each operator must act on w too.
  Vector3 v{1, 2, 3, 4};
  v += Vector3{1, 1, 1, 1};
  v.MulAssign(2.0f);
  v.SubAssign(Vector3{0, 0, 0, 10});
  v.DivAssign(2.0f);
  EXPECT_TRUE(v.x == 2 && v.y == 3 && v.z == 4 && v.w == 0);
  const Vector3 scaled = MulScalarVector(3.0f, Vector3{1, 2, 3, 4});
  EXPECT_EQ(scaled.w, 12.0f);
  EXPECT_EQ(MulVectorScalar(Vector3{1, 2, 3, 4}, 3.0f).y, 6.0f);
  const Vector3 product = MulVectorVector(Vector3{1, 2, 3, 4}, Vector3{0.5f, -1, 2, 0.25f});
  EXPECT_EQ(product.x, 0.5f);
  EXPECT_EQ(product.y, -2.0f);
  EXPECT_EQ(product.z, 6.0f);
  EXPECT_EQ(product.w, 1.0f);
}

TEST(VectorTest, RotationAboutZAndProjectionOnAPlane) {
  // A positive quarter turn takes +X to +Y and leaves z and w alone. The angle is pi/2 rounded to
  // float, so its cosine is not quite 0 and the comparison needs a tolerance.
  const Vector3 turned = RotateVectorAboutZ(Vector3{1, 0, 7, 3}, 1.5707964f);
  test::ExpectXyzNear(Vector3{0, 1, 7, 0}, turned, 1e-6f);
  EXPECT_EQ(turned.w, 3.0f);

  // The plane z = 2 (unit normal +Z, offset 2).
  const Vector3 foot = ProjectPointOnPlane(Vector3{0, 0, 1, 0}, 2.0f, Vector3{5, -3, 10, 0});
  // The point's distance along the normal is 10, which is 8 above the plane, so it moves down by 8
  // to z = 2. These numbers are exact in float, hence the zero tolerance.
  test::ExpectXyzNear(Vector3{5, -3, 2, 0}, foot, 0.0f);
}

}  // namespace
}  // namespace zyn
