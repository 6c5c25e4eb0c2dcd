/*
 * Checks planes, projections of boxes and points onto an axis, and nearest points on lines and
 * segments against hand-worked values and plain float formulas. A plane holds an outward normal
 * and an offset w, and a point is outside when its dot product with the normal exceeds w. The
 * projection tests on random input compare bit patterns, so the scalar sums here must add their
 * terms in the same order as the code under test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/Plane.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::Bits;
using culling_test::Dot;
using culling_test::V;
using zyn::Plane;
using zyn::Vector4;

TEST(PlaneTest, PointsAndSpheresOnThePlaneAreInside) {
  // The plane z = 2, with its outside towards +z. A point at z = 2 gives 2 - 2 = 0, which is not
  // above zero; a sphere of radius 1 at z = 3 is 1 away, equal to its radius, and also stays in.
  const Plane plane{0.0f, 0.0f, 1.0f, 2.0f};
  EXPECT_FALSE(Plane::IsPointOutside(plane, V(5, 5, 2)));
  EXPECT_TRUE(Plane::IsPointOutside(plane, V(0, 0, 2.001f)));
  EXPECT_FALSE(Plane::IsSphereOutside(plane, V(0, 0, 3, 1)));  // touching from outside
  EXPECT_TRUE(Plane::IsSphereOutside(plane, V(0, 0, 3.01f, 1)));
}

TEST(PlaneTest, ThreePointsGiveAUnitOutwardNormalOrTheZeroPlane) {
  Plane plane;
  Plane::FromPoints(&plane, V(0, 0, 1), V(1, 0, 1), V(0, 1, 1));
  EXPECT_FLOAT_EQ(plane.nz, 1.0f);
  EXPECT_FLOAT_EQ(plane.w, 1.0f);
  // Three points on one line, then a repeated point whose edge has zero length: neither spans a
  // plane. The exact comparisons with zero also fail on NaN, which dividing by a zero length would
  // give.
  const Vector4 collinear[][3] = {{V(0, 0, 0), V(1, 1, 1), V(2, 2, 2)}, {V(3, 1, 2), V(3, 1, 2), V(0, 5, 1)}};
  for (const auto& points : collinear) {
    Plane::FromPoints(&plane, points[0], points[1], points[2]);
    EXPECT_EQ(plane.nx, 0.0f);
    EXPECT_EQ(plane.ny, 0.0f);
    EXPECT_EQ(plane.nz, 0.0f);
    EXPECT_EQ(plane.w, 0.0f);
  }
}

TEST(PlaneTest, TranslatedPlaneKeepsItsAnswerForTheMovedPoint) {
  culling_test::Shapes shapes(11);
  for (int i = 0; i < 200; ++i) {
    const Vector4 n = shapes.Unit();
    Plane plane{n.x, n.y, n.z, shapes.Uniform(-5, 5)};
    const Vector4 p = shapes.Point(10);
    const Vector4 v = shapes.Point(100);
    const bool before = Plane::IsPointOutside(plane, p);
    // The answer and the distance are both taken before Translate rewrites the plane in place.
    // Within 1e-3 of the plane rounding may flip the sign, so such points are not checked.
    const float distance = Dot(n, p) - plane.w;
    Plane::Translate(&plane, v);
    if (std::abs(distance) > 1e-3f) {
      EXPECT_EQ(Plane::IsPointOutside(plane, V(p.x + v.x, p.y + v.y, p.z + v.z)), before);
    }
  }
}

TEST(PlaneTest, TransformTurnsTheNormalAndCarriesTheOffset) {
  zyn::Matrix m;
  m.SetRows({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1});  // a quarter turn about z, then +10 x
  Plane plane{1.0f, 0.0f, 0.0f, 2.0f};                                   // x = 2
  Plane::Transform(&plane, m);
  EXPECT_FLOAT_EQ(plane.ny, 1.0f);  // x = 2 turned becomes y = 2; the move along x leaves it
  EXPECT_FLOAT_EQ(plane.w, 2.0f);
}

TEST(AxisProjectionTest, OrientedBoxMatchesTheScalarFormBitForBit) {
  culling_test::Shapes shapes(3);
  for (int i = 0; i < 100; ++i) {
    zyn::OrientedBox box{{shapes.Point(3), shapes.Point(3), shapes.Point(3)}, shapes.Point(50)};
    const Vector4 d = shapes.Point(2);
    const float c = Dot(box.centre, d);
    // The grouping (0 + 1) + 2 matters: float addition is not associative, and another order could
    // change the last bit.
    const float r = (std::abs(Dot(box.axes[0], d)) + std::abs(Dot(box.axes[1], d))) + std::abs(Dot(box.axes[2], d));
    Vector4 interval, lo, hi;
    zyn::ProjectOrientedBox(box, &interval, d);
    zyn::ProjectOrientedBoxSplat(box, &lo, &hi, d);
    EXPECT_EQ(Bits(interval.x), Bits(c - r));
    EXPECT_EQ(Bits(interval.y), Bits(c + r));
    EXPECT_EQ(interval.z, 0.0f);
    EXPECT_EQ(Bits(lo.w), Bits(c - r));
    EXPECT_EQ(Bits(hi.x), Bits(c + r));
  }
}

TEST(AxisProjectionTest, CentreExtentBoxUsesTheAbsoluteAxis) {
  const zyn::CentreExtentBox box{V(1, 2, 3), V(1, 2, 4)};
  Vector4 lo, hi;
  // Centre: -1 * 1 + 0 * 2 + 2 * 3 = 5. Radius: |-1| * 1 + 0 * 2 + 2 * 4 = 9; with the signed axis
  // it would shrink to 7 and the interval would no longer cover the box.
  zyn::ProjectCentreExtentBox(box, &lo, &hi, V(-1, 0, 2));
  EXPECT_FLOAT_EQ(lo.x, 5.0f - 9.0f);
  EXPECT_FLOAT_EQ(hi.z, 5.0f + 9.0f);
  const Vector4 interval = zyn::ProjectBoxOntoAxis(box.centre, box.halfExtents, V(-1, 0, 2));
  EXPECT_EQ(interval.x, lo.x);
  EXPECT_EQ(interval.y, hi.x);
}

TEST(AxisProjectionTest, CentreExtentBoxMatchesTheScalarFormBitForBit) {
  culling_test::Shapes shapes(4);
  for (int i = 0; i < 100; ++i) {
    const zyn::CentreExtentBox box{shapes.Point(50), V(shapes.Uniform(0, 5), shapes.Uniform(0, 5), shapes.Uniform(0, 5))};
    const Vector4 d = shapes.Point(2);
    const float c = Dot(box.centre, d);
    // Here y and z are summed first and x is added last, unlike for the oriented box, and the bit
    // comparison depends on it.
    const float r = std::abs(d.x) * box.halfExtents.x + (std::abs(d.y) * box.halfExtents.y + std::abs(d.z) * box.halfExtents.z);
    const Vector4 interval = zyn::ProjectBoxOntoAxis(box.centre, box.halfExtents, d);
    EXPECT_EQ(Bits(interval.x), Bits(c - r));
    EXPECT_EQ(Bits(interval.y), Bits(c + r));
  }
}

TEST(AxisProjectionTest, PointsGiveThePlainMinimumAndMaximum) {
  culling_test::Shapes shapes(5);
  for (uint32_t n : {1u, 3u, 4u, 5u, 8u, 9u, 13u}) {
    std::vector<Vector4, std::allocator<Vector4>> points(n);
    for (Vector4& p : points) p = shapes.Point(20);
    const Vector4 d = shapes.Point(1);
    float lo = Dot(points[0], d), hi = lo;
    for (const Vector4& p : points) {
      lo = std::min(lo, Dot(p, d));
      hi = std::max(hi, Dot(p, d));
    }
    Vector4 out;
    zyn::ProjectPoints(&out, d, points.data(), n);
    EXPECT_EQ(Bits(out.x), Bits(lo)) << n;
    EXPECT_EQ(Bits(out.y), Bits(hi)) << n;
  }
  const Vector4 one = V(1, 2, 3);
  Vector4 out;
  zyn::ProjectPoints(&out, V(1, 1, 1), &one, 0);  // the first point is read even for none
  EXPECT_EQ(out.x, 6.0f);
  EXPECT_EQ(out.y, 6.0f);
}

TEST(NearestPointTest, LinesAndSegments) {
  Vector4 out;
  zyn::NearestPointOnLine(V(2, 0, 0), V(3, 4, 0), &out, V(0, 0, 0));
  EXPECT_NEAR(out.x, 3.0f, 1e-3f);
  EXPECT_NEAR(out.y, 0.0f, 1e-3f);
  zyn::NearestPointOnLine(V(2, 0, 0), V(7, 0, 0, 9), &out, V(0, 0, 0));  // on the line: q itself
  EXPECT_EQ(out.x, 7.0f);
  EXPECT_EQ(out.w, 9.0f);

  // The different w values let memcmp show that a clamped result is the whole endpoint, w
  // included: x = 9 lies past 4 and gives b.
  const Vector4 a = V(0, 0, 0, 1), b = V(4, 0, 0, 2);
  zyn::NearestPointOnSegment(V(9, 3, 0), &out, a, b);
  EXPECT_EQ(std::memcmp(&out, &b, sizeof out), 0);
  zyn::NearestPointOnSegment(V(0, 3, 0), &out, a, b);  // level with a: x = 0 is not > 0
  EXPECT_EQ(std::memcmp(&out, &a, sizeof out), 0);
  zyn::NearestPointOnSegment(V(1, 3, 0), &out, a, b);
  EXPECT_NEAR(out.x, 1.0f, 1e-3f);
  EXPECT_NEAR(out.y, 0.0f, 1e-3f);

  Vector4 p = V(1, 2, 3, 4), q = V(5, 6, 7, 8);
  zyn::SwapVectors(&p, &q);
  EXPECT_EQ(p.w, 8.0f);
  EXPECT_EQ(q.x, 1.0f);
}

}  // namespace
