/*
 * Checks shape supports, the farthest point along a direction, against brute force over sampled
 * points, and then against exact answers for ties, zero directions and nested shapes. SamplePoints
 * lists points of a shape, recursing into composites, and ExpectSupportMatchesSamples compares
 * them with both Geom::Support and the PlacedGeom made from the same shape. Centres, bounds and
 * the combination of two poses are checked with worked numbers. One seeded generator is passed
 * through the random helpers, so adding a draw changes the shapes and directions that follow.
 */
#include "engine/collision/geometry/Geom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

using vec::Make;

// The result is not of unit length and may be as long as the square root of 3; callers normalise
// it or scale their tolerances.
Vector3 RandomDirection(std::mt19937& rng) {
  std::uniform_real_distribution<float> lane(-1.0f, 1.0f);
  return Make(lane(rng), lane(rng), lane(rng));
}

Quaternion RandomTurn(std::mt19937& rng) {
  Quaternion q = Quaternion::FromAxisAngle(RandomDirection(rng), std::uniform_real_distribution<float>(0, 6)(rng));
  q.Normalize();
  return q;
}

/// Points of the shape's surface or corners in its placed frame, sampled densely enough
/// that no support may lie measurably beyond them.
std::vector<Vector3> SamplePoints(const Geom& geom, std::mt19937& rng) {
  std::vector<Vector3> local;
  switch (geom.Kind()) {
    case GeomKind::kBox: {
      const Vector3 h = static_cast<const GeomBox&>(geom).halfExtents;
      // Three bits choose the signs: corner 5, binary 101, is (+x, -y, +z).
      for (int corner = 0; corner < 8; ++corner) {
        local.push_back(Make(corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z));
      }
      break;
    }
    case GeomKind::kDisc: {
      const float r = static_cast<const GeomDisc&>(geom).radius;
      // Neighbouring samples are about 0.00314 radians apart, so the rim can rise above them by
      // little more than a millionth of the radius.
      for (int i = 0; i < 2000; ++i) {
        const float a = 6.2831853f * i / 2000;
        local.push_back(Make(r * std::cos(a), r * std::sin(a), 0));
      }
      break;
    }
    case GeomKind::kTriangle: {
      const auto& t = static_cast<const GeomTriangle&>(geom);
      // A support of a flat convex shape can always be found at a corner, so the three corners are
      // enough.
      local = {t.a, t.b, t.c};
      break;
    }
    case GeomKind::kSweep:
    case GeomKind::kWrap: {
      const Geom& a = *(geom.Kind() == GeomKind::kSweep ? static_cast<const GeomSweep&>(geom).childA
                                                         : static_cast<const GeomWrap&>(geom).childA);
      const Geom& b = *(geom.Kind() == GeomKind::kSweep ? static_cast<const GeomSweep&>(geom).childB
                                                         : static_cast<const GeomWrap&>(geom).childB);
      // The recursion returns the children's points with their own poses applied, which puts them
      // in this shape's local frame. This shape's pose is added once, at the end.
      std::vector<Vector3> pa = SamplePoints(a, rng), pb = SamplePoints(b, rng);
      if (geom.Kind() == GeomKind::kWrap) {
        // A wrap is the hull of both children, and the farthest point of a hull is one of the
        // points that span it, so the union is enough.
        local = pa;
        local.insert(local.end(), pb.begin(), pb.end());
      } else {
        // A sweep is the sum of its children, so each point of one is added to each of the other:
        // a sphere over a box gives 4000 * 8 = 32000 points.
        for (const Vector3& p : pa)
          for (const Vector3& q : pb) local.push_back(vec::Add(p, q));
      }
      break;
    }
    case GeomKind::kSphere: {
      // Random points leave uneven gaps on the sphere, which is why shapes with a sphere in them
      // are given the larger slack of 1e-2.
      for (int i = 0; i < 4000; ++i) {
        Vector3 d = RandomDirection(rng);
        d.NormalizeOrZero();
        local.push_back(vec::Scale(d, static_cast<const GeomSphere&>(geom).radius));
      }
      break;
    }
    default:
      // A kind without a sampler fails the test but does not stop it; the function goes on and
      // returns no points.
      ADD_FAILURE() << "no sampler for this kind";
  }
  std::vector<Vector3> placed;
  for (const Vector3& p : local) {
    // A turn does not change a sphere, so its points are only moved.
    placed.push_back(vec::Add(geom.position, geom.Kind() == GeomKind::kSphere ? p : QuaternionRotate(geom.orientation, p)));
  }
  return placed;
}

/// The support along d must reach every sampled point's extent, and not exceed the best of
/// them by more than the sampling error.
void ExpectSupportMatchesSamples(const Geom& geom, float slack, std::mt19937& rng) {
  const std::vector<Vector3> samples = SamplePoints(geom, rng);
  const PlacedGeom placed(geom);
  for (int i = 0; i < 200; ++i) {
    const Vector3 d = RandomDirection(rng);
    float best = -1e30f;
    // Extents along d are compared instead of points, since several points can be equally far.
    for (const Vector3& p : samples) best = std::fmax(best, Dot3(p, d));
    const float reach = Dot3(geom.Support(d), d);
    const float cachedReach = Dot3(placed.Support(d), d);
    // Dot products grow with the length of d, which is not 1, so the tolerances are scaled by it.
    const float scale = std::sqrt(d.LengthSquared());
    // The samples belong to the shape, so falling short of them is an error at any sampling
    // density. The upper bound has to allow for gaps between samples and takes the caller's slack.
    EXPECT_GE(reach, best - 2e-3f * scale) << "kind " << int(geom.Kind());
    EXPECT_LE(reach, best + slack * scale) << "kind " << int(geom.Kind());
    EXPECT_NEAR(cachedReach, reach, 1e-3f * scale);
  }
}

TEST(GeomTest, SupportsReachTheFarthestSampledPoint) {
  std::mt19937 rng(7);
  for (int round = 0; round < 5; ++round) {
    const Quaternion turn = RandomTurn(rng);
    GeomBox box(Make(0.5f, 1.0f, 2.0f));
    box.orientation = turn;
    box.position = Make(1, 2, 3);
    ExpectSupportMatchesSamples(box, 1e-3f, rng);

    GeomDisc disc(Make(0, 1, 0), RandomDirection(rng), 1.5f);
    ExpectSupportMatchesSamples(disc, 2e-3f, rng);

    GeomTriangle triangle(Make(0, 0, 0), Make(1, 0, 0), Make(0, 2, 1));
    triangle.orientation = turn;
    ExpectSupportMatchesSamples(triangle, 1e-3f, rng);

    GeomSphere sphere(Make(-1, 0, 4), 0.75f);
    ExpectSupportMatchesSamples(sphere, 1e-2f, rng);

    auto capsule = std::make_unique<GeomSweep>(std::make_unique<GeomSphere>(Make(0, 0, 0), 0.5f),
                                               std::make_unique<GeomBox>(Make(0.1f, 0.2f, 1.0f)));
    capsule->orientation = turn;
    ExpectSupportMatchesSamples(*capsule, 1e-2f, rng);

    // The child has a pose of its own inside a hull that is also turned and moved, so leaving out
    // either turn shows up. The pose is set before std::move, which leaves hullChild empty.
    auto hullChild = std::make_unique<GeomBox>(Make(0.3f, 0.3f, 0.3f));
    hullChild->position = Make(2, 0, 0);
    hullChild->orientation = RandomTurn(rng);
    GeomWrap hull(std::make_unique<GeomSphere>(Make(0, 0, 0), 1.0f), std::move(hullChild));
    hull.orientation = turn;
    hull.position = Make(0, -3, 0);
    ExpectSupportMatchesSamples(hull, 1e-2f, rng);
  }
}

TEST(GeomTest, SupportsOfTheEdgeDirections) {
  const Vector3 zero{};
  GeomBox box(Make(1, 2, 3));
  // With no direction the box answers its all-positive corner, so zero lanes count as positive.
  const Vector3 corner = box.LocalSupport(zero);
  EXPECT_EQ(corner.x, 1.0f);
  EXPECT_EQ(corner.y, 2.0f);
  EXPECT_EQ(corner.z, 3.0f);

  GeomSegment segment(Make(0, 0, 0), Make(0, 0, 4));
  // The direction is square to the segment, so both ends tie and the first is answered. The
  // triangle below likewise answers its first corner.
  EXPECT_EQ(segment.LocalSupport(Make(1, 0, 0)).z, 0.0f);
  GeomTriangle triangle(Make(1, 1, 0), Make(2, 1, 0), Make(1, 2, 0));
  EXPECT_EQ(triangle.LocalSupport(Make(0, 0, 1)).x, 1.0f);
  EXPECT_EQ(triangle.LocalSupport(Make(0, 0, 1)).y, 1.0f);

  GeomDisc disc(3.0f);
  // Along the disc's normal the whole face ties, and the answer is the centre instead of a rim
  // point.
  EXPECT_TRUE(disc.LocalSupport(Make(0, 0, 1)).IsZero());

  // A zero direction answers the sphere's centre, not a non-finite point.
  GeomSphere sphere(Make(1, 2, 3), 2.0f);
  const Vector3 centre = sphere.Support(zero);
  EXPECT_EQ(centre.x, 1.0f);
  EXPECT_EQ(centre.y, 2.0f);
  EXPECT_EQ(centre.z, 3.0f);
  EXPECT_TRUE(PlacedGeom(sphere).Support(zero).IsFinite());
}

TEST(GeomTest, WrapOfOneShapeAtTwoPlacesAnswersTheSecondAlongTheirDifference) {
  GeomSphere ball(Make(0, 0, 0), 1.0f);
  PlacedGeom swept(ball);
  // The same ball is placed at both offsets, and the support comes from the place lying farther
  // along the direction.
  swept.SetSweep(Make(0, 0, 0), Make(5, 0, 0));
  // The unit vector of (1, 0.1, 0) has x = 1 / sqrt(1.01), about 0.995, added to the ball's place
  // at 5.
  EXPECT_NEAR(swept.Support(Make(1, 0.1f, 0)).x, 5.0f + 0.995f, 2e-3f);
  EXPECT_NEAR(swept.Support(Make(-1, 0, 0)).x, -1.0f, 2e-3f);
  EXPECT_NEAR(swept.Center().x, 2.5f, 1e-6f);
}

/// A hull of point leaves two wraps deep: the first inner wrap raised to z = 2, the second
/// turned half round z (its points land at (3, 0) and (0, 3)) and lowered by its offset.
std::unique_ptr<GeomWrap> NestedPointHull() {
  auto raised = std::make_unique<GeomWrap>(std::make_unique<GeomPoint>(Make(1, 0, 0)),
                                           std::make_unique<GeomPoint>(Make(0, 1, 0)));
  raised->position = Make(0, 0, 2);
  auto turned = std::make_unique<GeomWrap>(std::make_unique<GeomPoint>(Make(-3, 0, 0)),
                                           std::make_unique<GeomPoint>(Make(0, -3, 0)));
  // A half turn about z has quaternion lanes of exactly 0 and 1 and maps (-3, 0) to (3, 0), which
  // suits the exact comparisons of the test that uses this hull.
  turned->orientation = {0.0f, 0.0f, 1.0f, 0.0f};
  auto hull = std::make_unique<GeomWrap>(std::move(raised), std::move(turned));
  // The offset moves the second child alone: the raised points stay at z = 2 while the turned ones
  // drop to z = -1.
  hull->offsetB = Make(0, 0, -1);
  return hull;
}

TEST(GeomTest, NestedWrapsAnswerTheFarthestLeafWithTiesToTheFirst) {
  // Comparisons with NaN are false, and the expected answer is the same first leaf as for the zero
  // direction.
  const float nan = std::nanf("");
  struct Case {
    Vector3 direction;
    Vector3 expected;
  };
  const Case cases[] = {
      {Make(1, 0, 0), Make(3, 0, -1)},   // the turned wrap's turn is applied
      {Make(0, 1, 0), Make(0, 3, -1)},
      {Make(0, 0, 1), Make(1, 0, 2)},    // the raised wrap's position; its two points tie
      {Make(0, 0, -1), Make(3, 0, -1)},  // the offset lowers the turned wrap below the raised one
      {Make(-1, 0, 0), Make(0, 1, 2)},   // both wraps' best points tie: the first wrap's
      {Make(0, 0, 0), Make(1, 0, 2)},    // everything ties: the first leaf
      {Make(nan, nan, nan), Make(1, 0, 2)},
  };
  const std::unique_ptr<GeomWrap> hull = NestedPointHull();
  const PlacedGeom placed(*hull);
  for (const Case& c : cases) {
    const Vector3 support = hull->Support(c.direction), placedSupport = placed.Support(c.direction);
    for (int lane = 0; lane < 3; ++lane) {
      EXPECT_EQ((&support.x)[lane], (&c.expected.x)[lane]) << "direction " << c.direction.x << ", "
                                                          << c.direction.y << ", " << c.direction.z;
      EXPECT_EQ((&placedSupport.x)[lane], (&c.expected.x)[lane]);
    }
  }
}

TEST(GeomTest, CentresAndBounds) {
  GeomSegment segment(Make(0, 0, 0), Make(2, 0, 0));
  segment.position = Make(10, 0, 0);
  segment.orientation = Quaternion::FromAxisAngle(Make(0, 0, 1), 1.5707964f);
  // The segment's middle (1, 0, 0) turns to (0, 1, 0) and is then moved by 10 along x.
  const Vector3 centre = segment.Center();
  EXPECT_NEAR(centre.x, 10.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 1.0f, 1e-3f);

  GeomBox box(Make(1, 2, 3));
  box.position = Make(1, 1, 1);
  Vector3 minimum, maximum;
  box.GetBounds(&minimum, &maximum);
  EXPECT_FLOAT_EQ(minimum.x, 0.0f);
  EXPECT_FLOAT_EQ(minimum.z, -2.0f);
  EXPECT_FLOAT_EQ(maximum.y, 3.0f);

  GeomCone cone(Make(0, 0, 0), Make(0, 0, 2), 1.0f);
  cone.GetBounds(&minimum, &maximum);
  EXPECT_NEAR(maximum.z, 2.0f, 1e-5f);
  EXPECT_NEAR(minimum.z, 0.0f, 1e-5f);
  EXPECT_NEAR(maximum.x, 1.0f, 2e-3f);
}

TEST(GeomTest, PlacementCarriesTheGeometrysOwnPose) {
  GeomBox box(Make(1, 1, 1));
  box.position = Make(1, 0, 0);
  Matrix placement;
  placement.FromQuaternionTranslation(Quaternion::FromAxisAngle(Make(0, 0, 1), 1.5707964f), Make(0, 0, 5));
  const PlacedGeom placed(box, placement);
  // The box's own position is turned by the placement before the translation is added: (1, 0, 0)
  // becomes (0, 1, 0) and then (0, 1, 5). The other order would leave x at 1. Adding the half
  // extent of 1 gives the support of 2 along y.
  EXPECT_NEAR(placed.Center().x, 0.0f, 1e-3f);
  EXPECT_NEAR(placed.Center().y, 1.0f, 1e-3f);
  EXPECT_NEAR(placed.Center().z, 5.0f, 1e-3f);
  EXPECT_NEAR(placed.Support(Make(0, 1, 0)).y, 2.0f, 2e-3f);
}

}  // namespace
}  // namespace zyn
