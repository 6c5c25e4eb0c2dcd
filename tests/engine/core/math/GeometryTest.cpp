/*
 * Checks closest-point queries on lines and segments, and the cubic solver. The geometric cases
 * are worked by hand, including degenerate input, where the functions must give a defined answer
 * or refuse. The solver is tested on known roots and, for random coefficients, against
 * ReferenceRoots, a bisection in double precision; Sorted removes the dependence on the order in
 * which SolveCubic returns its roots.
 */
#include "engine/core/math/Geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/core/math/MathTestSupport.h"

namespace zyn {
namespace {

using test::ExpectXyzNear;

TEST(GeometryTest, ClosestPointOnLine) {
  const Vector3 a{0, 0, 0, 1}, b{10, 0, 0, 1};
  struct Case {
    Vector3 p;
    bool clamp;
    float t;
    Vector3 point;
  } cases[] = {
      {{4, 3, 0, 0}, true, 0.4f, {4, 0, 0, 0}},
      {{-5, 1, 0, 0}, false, -0.5f, {-5, 0, 0, 0}},
      {{-5, 1, 0, 0}, true, 0.0f, {0, 0, 0, 0}},
      {{15, 1, 0, 0}, true, 1.0f, {10, 0, 0, 0}},
      {{15, 1, 0, 0}, false, 1.5f, {15, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Vector3 point;
    EXPECT_FLOAT_EQ(ClosestPointOnLine(&point, a, b, c.p, c.clamp), c.t);
    ExpectXyzNear(c.point, point, 1e-5f);
  }
  Vector3 point;
  // Both ends coincide, so there is no direction to divide by: t is 0 and the point is a.
  EXPECT_EQ(ClosestPointOnLine(&point, a, a, Vector3{3, 3, 3, 0}, false), 0.0f);
  ExpectXyzNear(a, point, 0.0f);
  // Past the end the nearest point is b, which is (3, 4) away, so 5.
  EXPECT_FLOAT_EQ(DistancePointSegment(a, b, Vector3{13, 4, 0, 0}), 5.0f);
  EXPECT_FLOAT_EQ(DistancePointSegment(a, b, Vector3{3, 4, 0, 0}), 4.0f);
}

TEST(GeometryTest, ClosestPointsOfSkewLinesAndRefusals) {
  Vector3 onP, onQ;
  float s = -1, t = -1;
  ASSERT_TRUE(ClosestPointsOfLines(Vector3{0, 0, 0, 0}, Vector3{2, 0, 0, 0}, Vector3{1, -1, 3, 0}, Vector3{1, 1, 3, 0},
                                   &onP, &onQ, &s, &t));
  EXPECT_FLOAT_EQ(s, 0.5f);
  EXPECT_FLOAT_EQ(t, 0.5f);
  ExpectXyzNear(Vector3{1, 0, 0, 0}, onP, 1e-6f);
  ExpectXyzNear(Vector3{1, 0, 3, 0}, onQ, 1e-6f);

  // Sentinel values: parallel lines and a direction of length 1e-6 must be refused with the
  // outputs left as they were.
  s = t = -7.0f;
  onP = onQ = Vector3{9, 9, 9, 9};
  EXPECT_FALSE(ClosestPointsOfLines(Vector3{0, 0, 0, 0}, Vector3{1, 0, 0, 0}, Vector3{0, 1, 0, 0}, Vector3{5, 1, 0, 0},
                                    &onP, &onQ, &s, &t));
  EXPECT_FALSE(ClosestPointsOfLines(Vector3{0, 0, 0, 0}, Vector3{1e-6f, 0, 0, 0}, Vector3{0, 1, 0, 0},
                                    Vector3{0, 1, 1, 0}, &onP, &onQ, &s, &t));
  EXPECT_TRUE(s == -7.0f && t == -7.0f && onP.x == 9 && onQ.w == 9);
}

std::vector<float> Sorted(const float* roots, int count) {
  std::vector<float> sorted(roots, roots + count);
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// Real roots of a cubic in double precision: bisection between the derivative's zeros.
std::vector<double> ReferenceRoots(double a, double b, double c, double d) {
  auto f = [&](double x) { return ((a * x + b) * x + c) * x + d; };
  // The cubic turns only at zeros of its derivative, so between neighbouring edges it is monotonic
  // and has at most one root. With |a| at least 0.2 and the other coefficients at most 5 in size,
  // the roots lie well inside the outer edges.
  std::vector<double> edges = {-1e4};
  const double disc = 4 * b * b - 12 * a * c;
  if (disc > 0) {
    const double r1 = (-2 * b - std::sqrt(disc)) / (6 * a), r2 = (-2 * b + std::sqrt(disc)) / (6 * a);
    // A negative a swaps r1 and r2; min and max keep the edges ascending.
    edges.push_back(std::min(r1, r2));
    edges.push_back(std::max(r1, r2));
  }
  edges.push_back(1e4);
  std::vector<double> roots;
  for (size_t i = 0; i + 1 < edges.size(); ++i) {
    double lo = edges[i], hi = edges[i + 1];
    if (f(lo) * f(hi) > 0) continue;
    // Keeps the half with the change of sign; 200 halvings of an interval of at most 20000 go
    // below the resolution of a double.
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      (f(lo) * f(mid) <= 0 ? hi : lo) = mid;
    }
    roots.push_back(0.5 * (lo + hi));
  }
  return roots;
}

TEST(SolveCubicTest, KnownRoots) {
  float roots[3];
  ASSERT_EQ(SolveCubic(roots, 1, -6, 11, -6), 3);
  const std::vector<float> sorted = Sorted(roots, 3);
  EXPECT_NEAR(sorted[0], 1.0f, 1e-5f);
  EXPECT_NEAR(sorted[1], 2.0f, 1e-5f);
  EXPECT_NEAR(sorted[2], 3.0f, 1e-5f);
  ASSERT_EQ(SolveCubic(roots, 1, 0, 1, 0), 1);
  EXPECT_NEAR(roots[0], 0.0f, 1e-6f);
  // The triple root gives a count of 3 here, while the quadratic case below reports its double
  // root once.
  ASSERT_EQ(SolveCubic(roots, 2, -6, 6, -2), 3);  // 2 (x - 1)^3: the zero-discriminant branch
  EXPECT_NEAR(roots[0], 1.0f, 1e-5f);
}

TEST(SolveCubicTest, AgreesWithAReferenceSolver) {
  test::MathRandom random(21);
  for (int i = 0; i < 300; ++i) {
    // The magnitude stays at 0.2 or more to keep clear of the lower-degree cases, and the sign
    // alternates to cover both.
    const float a = random.Uniform(0.2f, 3.0f) * (i % 2 ? 1.0f : -1.0f);
    const float b = random.Uniform(-5, 5), c = random.Uniform(-5, 5), d = random.Uniform(-5, 5);
    float roots[3];
    const int count = SolveCubic(roots, a, b, c, d);
    const std::vector<double> expected = ReferenceRoots(a, b, c, d);
    // Near-double roots may split either way in single precision; compare only clear cases.
    if (expected.size() == 2) continue;
    ASSERT_EQ(static_cast<size_t>(count), expected.size()) << a << " " << b << " " << c << " " << d;
    const std::vector<float> sorted = Sorted(roots, count);
    // The tolerance grows with the root: 0.002 near 0, 0.022 at 10.
    for (int k = 0; k < count; ++k) EXPECT_NEAR(sorted[k], expected[k], 2e-3 * (1 + std::fabs(expected[k])));
  }
}

TEST(SolveCubicTest, LowerDegreesWhenTheLeadingCoefficientVanishes) {
  struct Case {
    float b, c, d;
    std::vector<float> roots;
  } cases[] = {
      {1, -3, 2, {1, 2}},     // quadratic with two roots
      {1, -2, 1, {1}},        // a double root
      {1, 0, 1, {}},          // no real root
      {0, 2, -1, {0.5f}},     // linear
      {0, 0, 1, {}},          // constant: no root
  };
  for (const Case& k : cases) {
    float roots[3];
    const int count = SolveCubic(roots, 0.0f, k.b, k.c, k.d);
    ASSERT_EQ(static_cast<size_t>(count), k.roots.size()) << k.b << " " << k.c << " " << k.d;
    const std::vector<float> sorted = Sorted(roots, count);
    for (int i = 0; i < count; ++i) EXPECT_NEAR(sorted[i], k.roots[i], 1e-6f);
  }
  float roots[3];
  // The coefficient is tiny but not 0; still the two roots of x^2 - 3x + 2 are expected.
  ASSERT_EQ(SolveCubic(roots, 1e-38f, 1, -3, 2), 2);  // b / a overflows: solved as the quadratic
}

}  // namespace
}  // namespace zyn
