// Polygons against planes and convex sets: clipping by hand figures and against a sampled
// brute force, the overlap test's three stages, the ordering of convex polygons (corners
// wider than a right angle included), and the planes of placed boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Polygons.h"
#include "bfx/runtime/geometry/Transform.h"

namespace {

using bfx::Plane;
using bfx::Vec3;

// Tests polygon clipping, overlap, ordering and box planes against hand figures and against
// independent brute-force answers. A plane is a normal and an offset w, and a point is inside when
// its dot product with the normal is at least w, so normals point inwards. The helpers build
// regular polygons and measure how deep a point lies, which gives the random tests an answer that
// does not use the code under test. Samples too close to a boundary are skipped, because rounding
// could decide them either way. The random generators have fixed seeds.
constexpr float kPi = 3.14159265f;

/// A regular polygon in the z = 0 plane, counter-clockwise seen from +z.
std::vector<Vec3> RegularPolygon(int n, float radius, float turn, Vec3 centre) {
  std::vector<Vec3> points;
  for (int i = 0; i < n; ++i) {
    // Corners are spaced evenly from the starting angle: with n = 4 and no turn they stand at 0,
    // 90, 180 and 270 degrees.
    const float a = turn + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    // Only x and y of the centre are used; z stays 0 as the helpers below expect.
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0.0f});
  }
  return points;
}

/// Inside a convex polygon of the z = 0 plane whose points run counter-clockwise, by at least
/// `margin` (negative margins: outside by at least that much).
float SignedInset(const std::vector<Vec3>& polygon, float x, float y) {
  // An empty polygon, or one with only repeated points, keeps this huge value and so looks as if
  // it contained everything; callers must check the point count first.
  float inset = 1e30f;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vec3& a = polygon[i];
    const Vec3& b = polygon[(i + 1) % polygon.size()];
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float length = std::sqrt(ex * ex + ey * ey);
    // Clipping can repeat a point, and the zero-length edge between the copies has no direction to
    // measure from.
    if (length < 1e-6f) continue;
    // The cross product over the edge length is the signed distance from the edge's line, positive
    // on the left, which is inside for a counter-clockwise polygon. For the unit square and the
    // point (0.25, 0.5) the left edge gives the least, 0.25.
    inset = std::min(inset, (ex * (y - a.y) - ey * (x - a.x)) / length);
  }
  return inset;
}

TEST(GeometryPolygonTest, ClippingByAPlaneWalksFromTheLastPoint) {
  const Vec3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Vec3 out[8];
  struct Case {
    const char* what;
    Plane plane;
    std::vector<Vec3> expected;
  };
  // The expected order follows from the walk. In the half case it starts with the edge from (0, 1)
  // to (0, 0), wholly outside, then enters at (0.5, 0), keeps the two right corners and leaves at
  // (0.5, 1). The corner case keeps x + y <= 0.5, and its first edge enters at (0, 0.5).
  const Case cases[] = {
      {"half", {{1, 0, 0}, 0.5f}, {{0.5f, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5f, 1, 0}}},
      {"all inside", {{1, 0, 0}, -1}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
      {"all outside", {{1, 0, 0}, 2}, {}},
      // The inside is inclusive: the edge on the plane stays, each end met twice.
      {"touching an edge", {{1, 0, 0}, 1}, {{1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}}},
      {"a corner cut off", {{-1, -1, 0}, -0.5f}, {{0, 0.5f, 0}, {0, 0, 0}, {0.5f, 0, 0}}},
  };
  for (const Case& c : cases) {
    const int32_t n = bfx::ClipPolygonToPlane(square, 4, c.plane, out, 8);
    // Compares order as well as position; halves and whole numbers are exact in floating point, so
    // no tolerance is needed.
    EXPECT_EQ(std::vector<Vec3>(out, out + n), c.expected) << c.what;
  }
  // The full result has four points; with room for two, only two are written and counted.
  EXPECT_EQ(bfx::ClipPolygonToPlane(square, 4, {{1, 0, 0}, 0.5f}, out, 2), 2) << "stops at the capacity";
  // An empty polygon has no last point to start from and must give an empty result.
  EXPECT_EQ(bfx::ClipPolygonToPlane(square, 0, {{1, 0, 0}, 0.5f}, out, 8), 0);

  // In place, by two planes: the quarter x, y >= 0.5.
  Vec3 inPlace[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const Plane quarter[] = {{{1, 0, 0}, 0.5f}, {{0, 1, 0}, 0.5f}};
  // Input and output are the same array. The first plane leaves (0.5, 0), (1, 0), (1, 1), (0.5,
  // 1); the second replaces the two lower points by (0.5, 0.5) and (1, 0.5).
  const int32_t n = bfx::ClipPolygonToConvex(quarter, 2, inPlace, 4, inPlace, 8);
  EXPECT_EQ(std::vector<Vec3>(inPlace, inPlace + n),
            (std::vector<Vec3>{{0.5f, 0.5f, 0}, {1, 0.5f, 0}, {1, 1, 0}, {0.5f, 1, 0}}));
}

TEST(GeometryPolygonTest, ClippingToAConvexSetKeepsExactlyThePointsInsideAll) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int trial = 0; trial < 40; ++trial) {
    const std::vector<Vec3> polygon = RegularPolygon(3 + trial % 9, 1.0f + unit(random), unit(random) * kPi,
                                                     {unit(random) - 0.5f, unit(random) - 0.5f, 0});
    std::vector<Plane> planes;
    for (int i = 0; i < 1 + trial % 5; ++i) {
      const float a = unit(random) * 2.0f * kPi;
      // The normals have unit length, so the dot product minus w further down is a true distance
      // and can be compared with the polygon's inset.
      planes.push_back({{std::cos(a), std::sin(a), 0.0f}, unit(random) * 1.6f - 1.0f});
    }
    Vec3 kept[bfx::kMaxClipPoints];
    const int32_t n = bfx::ClipPolygonToConvex(planes.data(), static_cast<int32_t>(planes.size()), polygon.data(),
                                               static_cast<int32_t>(polygon.size()), kept, bfx::kMaxClipPoints);
    const std::vector<Vec3> clipped(kept, kept + n);
    // Cutting a convex polygon with one plane adds at most one point, so the total cannot exceed
    // corners plus planes.
    ASSERT_LE(n, static_cast<int32_t>(polygon.size() + planes.size()));
    // Sample a grid; points clearly inside or outside the brute-force answer must agree.
    constexpr float kMargin = 1e-3f;
    // The grid reaches 2.5 because the largest polygon does: radius up to 2 around a centre at
    // most 0.5 off along each axis.
    for (float x = -2.5f; x <= 2.5f; x += 0.05f) {
      for (float y = -2.5f; y <= 2.5f; y += 0.05f) {
        float inset = SignedInset(polygon, x, y);
        // The deepest common region is the least of all insets: positive only if the point is
        // inside the polygon and every plane.
        for (const Plane& p : planes) inset = std::min(inset, p.normal.x * x + p.normal.y * y - p.w);
        if (std::fabs(inset) < kMargin) continue;
        // The count check is needed because an empty clip result would otherwise count as
        // containing every sample.
        const bool inClip = n >= 3 && SignedInset(clipped, x, y) > 0.0f;
        ASSERT_EQ(inClip, inset > 0.0f) << "trial " << trial << " at " << x << ", " << y;
      }
    }
  }
}

TEST(GeometryPolygonTest, OverlapWithAConvexSetTakesItsThreeStages) {
  Plane box[bfx::kBoxPlaneCount];
  bfx::OrientedBoxPlanes({{0, 0, 0}, {1, 1, 1}}, bfx::IdentityMatrix(), box);
  struct Case {
    const char* what;
    std::vector<Vec3> polygon;
    bool overlaps;
  };
  // Each case defeats a simpler test. The sheet has its corners and edges outside at x or y = 5 or
  // -5, so only its interior meets the box. Off the corner, (2, 0.5) is outside the x face alone
  // and (0.5, 2) outside the y face alone, yet their edge runs along x + y = 2.5 while the box
  // reaches only 2. Touching counts as overlap.
  const Case cases[] = {
      {"inside", {{0.2f, 0.2f, 0.5f}, {0.8f, 0.2f, 0.5f}, {0.5f, 0.8f, 0.5f}}, true},
      {"beyond one face", {{2, 0, 0}, {3, 0, 0}, {2, 1, 1}}, false},
      {"an edge through the box", {{-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, {0.5f, 3, 0.5f}}, true},
      {"a sheet across the box, its edges all outside", {{-5, -5, 0.5f}, {5, -5, 0.5f}, {5, 5, 0.5f}, {-5, 5, 0.5f}},
       true},
      {"off a corner, no face alone parting them", {{2, 0.5f, 0.5f}, {2, 2, 0.5f}, {0.5f, 2, 0.5f}}, false},
      {"touching a face", {{1, 0, 0}, {2, 0, 0}, {1, 1, 1}}, true},
      {"a single point inside", {{0.5f, 0.5f, 0.5f}}, true},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bfx::PolygonOverlapsConvex(box, bfx::kBoxPlaneCount, c.polygon.data(),
                                         static_cast<int32_t>(c.polygon.size())),
              c.overlaps)
        << c.what;
  }
}

/// Every turn along the polygon (closing edge included) is clockwise about +z.
bool TurnsClockwise(const std::vector<Vec3>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec3 e0 = p[(i + 1) % n] - p[i];
    const Vec3 e1 = p[(i + 2) % n] - p[(i + 1) % n];
    // Strict: a straight run or a repeated point gives a zero cross product and fails too.
    if (bfx::Cross(e0, e1).z >= 0.0f) return false;
  }
  return true;
}

TEST(GeometryPolygonTest, OrderingAConvexPolygonWalksItClockwiseAboutTheNormal) {
  std::mt19937 random(99);
  // Squares have right-angled corners; the others have corners wider than a right angle,
  // where the sine of a turn no longer grows with the turn.
  for (int n : {4, 5, 6, 8, 12}) {
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<Vec3> points = RegularPolygon(n, 3.0f, 0.1f * static_cast<float>(trial), {1, -2, 0});
      std::shuffle(points.begin(), points.end(), random);
      // The shuffled list is kept apart so that the result can be compared with its input.
      std::vector<Vec3> ordered = points;
      bfx::OrderConvexPolygon({0, 0, 1}, ordered.data(), n);
      EXPECT_TRUE(TurnsClockwise(ordered)) << n << " corners, trial " << trial;
      // Exact comparison works because ordering may only move points, never recompute them.
      EXPECT_TRUE(std::is_permutation(ordered.begin(), ordered.end(), points.begin(), points.end()));
      EXPECT_EQ(ordered[0], points[0]) << "the first point stays";
    }
  }
  // Listed counter-clockwise, with a corner of 150 degrees at the first point.
  std::vector<Vec3> wide = {{0, 0, 0}, {1, 0, 0}, {0.5f, 0.8660254f, 0}, {-0.8660254f, 0.5f, 0}};
  // Seen from the first point the others lie at 0, 60 and 150 degrees, with sines 0, 0.87 and 0.5.
  // Ordering by sine would put 150 degrees between the other two; the right clockwise order is
  // 150, 60, 0.
  bfx::OrderConvexPolygon({0, 0, 1}, wide.data(), 4);
  EXPECT_EQ(wide, (std::vector<Vec3>{{0, 0, 0}, {-0.8660254f, 0.5f, 0}, {0.5f, 0.8660254f, 0}, {1, 0, 0}}));
}

TEST(GeometryBoxPlanesTest, APlacedBoxsPlanesHoldExactlyItsPoints) {
  const bfx::Box local{{-1, -2, 0}, {3, 1, 0.5f}};
  Plane planes[bfx::kBoxPlaneCount];
  bfx::OrientedBoxPlanes(local, bfx::IdentityMatrix(), planes);
  // Each axis gives a pair, the minimum face before the maximum. The maximum face has a negated
  // normal and a negated bound: x <= 3 becomes -x >= -3.
  const Plane expected[] = {{{1, 0, 0}, -1}, {{-1, 0, 0}, -3}, {{0, 1, 0}, -2},
                            {{0, -1, 0}, -1}, {{0, 0, 1}, 0},  {{0, 0, -1}, -0.5f}};
  for (int i = 0; i < bfx::kBoxPlaneCount; ++i) {
    EXPECT_EQ(planes[i].normal, expected[i].normal) << i;
    EXPECT_EQ(planes[i].w, expected[i].w) << i;
  }

  const bfx::Quaternion turn = bfx::QuatNormalize({0.9f, 0.2f, -0.3f, 0.25f});
  const bfx::Matrix4 placement = bfx::MatrixFromQuatPosition(turn, {10, -4, 2});
  // Taking a world point back into the box's own frame allows a plain check against min and max,
  // independent of the transformed planes. The placement is rigid, so distances stay the same.
  const bfx::Matrix4 back = bfx::RigidInverse(placement);
  bfx::OrientedBoxPlanes(local, placement, planes);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-6.0f, 6.0f);
  for (int i = 0; i < 2000; ++i) {
    // Offsets up to 6 on each axis cover the whole turned box, whose farthest corner is about 3.6
    // from its origin, and leave many samples outside.
    const Vec3 world = Vec3{10, -4, 2} + Vec3{coordinate(random), coordinate(random), coordinate(random)};
    const Vec3 l = bfx::TransformPoint(world, back);
    // The least distance to the six faces, positive only when the point is within all of them.
    const float inset = std::min({l.x - local.min.x, local.max.x - l.x, l.y - local.min.y, local.max.y - l.y,
                                  l.z - local.min.z, local.max.z - l.z});
    if (std::fabs(inset) < 1e-4f) continue;
    const bool inside = std::all_of(planes, planes + bfx::kBoxPlaneCount,
                                    [&](const Plane& p) { return bfx::Dot(p.normal, world) >= p.w; });
    ASSERT_EQ(inside, inset > 0.0f) << world.x << " " << world.y << " " << world.z;
  }
}

}  // namespace
