/*
 * Checks the ray and sweep tests in two ways: random rays are compared with a brute-force march
 * that asks a point-inside test at small steps, and hand-worked cases pin down codes, distances
 * and normals. The distance argument goes in as the largest parameter accepted and comes back as
 * the hit, so it is set afresh before a call. Parameters count in lengths of the direction vector,
 * which need not be a unit vector.
 */
#include "engine/collision/rays/RayTests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "engine/collision/geometry/ClosestPointOnSegment.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

using vec::Make;

/// The first parameter in [0, largest] at which `inside` holds, by marching; -1 for none.
float FirstInside(const Vector3& origin, const Vector3& direction, float largest,
                  const std::function<bool(const Vector3&)>& inside) {
  // With largest = 1 the samples lie 0.00025 apart. A ray that cuts a corner for less than that
  // can pass between two samples and be reported as never inside.
  constexpr int kSteps = 4000;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = largest * i / kSteps;
    if (inside(vec::Add(origin, vec::Scale(direction, t)))) return t;
  }
  return -1.0f;
}

// The fixed seed gives each new instance the same sequence, so the ray index printed by a failure
// names the same ray on the next run.
struct RandomRays {
  std::mt19937 rng{3};
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  Vector3 Point(float extent) { return Make(Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)); }
};

/// Each random ray's result must agree with marching: a hit at the first inside point (within
/// the step), a start inside as 2, no hit when no point is inside.
void ExpectAgreesWithMarching(const std::function<int32_t(float*, Vector3*, const Vector3&, const Vector3&)>& test,
                              const std::function<bool(const Vector3&)>& inside, bool capsAreHits = false) {
  RandomRays random;
  int hits = 0;
  for (int i = 0; i < 600; ++i) {
    const Vector3 origin = random.Point(4.0f);
    // Aimed near the shapes, some falling short, some passing through.
    const Vector3 direction = vec::Scale(vec::Sub(random.Point(1.0f), origin), random.Uniform(0.3f, 1.5f));
    // The march covers parameters 0 to 1, the same range that t = 1 allows the test below.
    const float first = FirstInside(origin, direction, 1.0f, inside);
    float t = 1.0f;
    Vector3 normal;
    const int32_t result = test(&t, &normal, origin, direction);
    // This comes to 0.0015, six march steps. The march finds a hit up to one step late, and later
    // still where a ray barely grazes the surface.
    const float step = 1.0f / 4000.0f * 6.0f;  // the march plus grazing rays
    if (first < 0.0f) {
      EXPECT_EQ(result, kRayMiss) << i;
    } else if (first == 0.0f) {
      // An origin right on the surface may round to either side, so a hit is accepted too,
      // provided it lies within the tolerance of the start.
      EXPECT_TRUE(result == kRayStartsInside || (result != kRayMiss && t < step)) << i << " " << result;
    } else {
      ++hits;
      // A cylinder reports its end caps with codes of their own. The comparison relies on those
      // codes being numbered from kRayCapA upwards.
      EXPECT_TRUE(result == kRayHit || (capsAreHits && result >= kRayCapA)) << i << " " << result;
      EXPECT_NEAR(t, first, step) << i;
    }
  }
  // Without this a set of rays that all missed would pass while comparing no distances.
  EXPECT_GT(hits, 20);
}

TEST(RayTestsTest, SpheresCapsulesAndCylindersAgreeWithMarching) {
  const Vector3 centre = Make(0.5f, -0.2f, 0.3f);
  ExpectAgreesWithMarching(
      [&](float* t, Vector3* n, const Vector3& o, const Vector3& d) { return RaySphere(t, n, o, d, centre, 1.5f); },
      [&](const Vector3& p) { return vec::Sub(p, centre).LengthSquared() <= 2.25f; });

  // ClosestPointOnSegment returns a squared distance, hence 0.64 for the radius 0.8.
  const Vector3 a = Make(-1, 0, 0), b = Make(1, 1, 0.5f);
  ExpectAgreesWithMarching(
      [&](float* t, Vector3* n, const Vector3& o, const Vector3& d) { return RayCapsule(t, n, o, d, a, b, 0.8f); },
      [&](const Vector3& p) { return ClosestPointOnSegment(nullptr, nullptr, p, a, b) <= 0.64f; });

  const Vector3 axis = vec::Sub(b, a);
  ExpectAgreesWithMarching(
      [&](float* t, Vector3* n, const Vector3& o, const Vector3& d) { return RayCylinder(t, n, o, d, a, b, 0.8f); },
      [&](const Vector3& p) {
        // The projection onto the axis as a fraction of its length: 0 at a, 1 at b. For the
        // midpoint (0, 0.5, 0.25) the dot product is 2.625 and the squared length 5.25, giving
        // 0.5.
        const float s = Dot3(vec::Sub(p, a), axis) / axis.LengthSquared();
        const Vector3 onAxis = vec::Add(a, vec::Scale(axis, s));
        return s >= 0.0f && s <= 1.0f && vec::Sub(p, onAxis).LengthSquared() <= 0.64f;
      },
      true);

  RotatedBox box{Make(0.3f, 0, 0), Make(1.0f, 0.5f, 2.0f), Quaternion::FromAxisAngle(Make(1, 1, 0), 0.7f)};
  // The axis (1, 1, 0) is not of unit length, so the quaternion is normalised before it serves as
  // a rotation.
  box.rotation.Normalize();
  // The reference box is larger by 1e-4 on each side, so a sample on a face still counts as inside
  // when rounding puts it slightly out.
  ExpectAgreesWithMarching(
      [&](float* t, Vector3* n, const Vector3& o, const Vector3& d) { return RayOrientedBox(t, n, o, d, box); },
      [&](const Vector3& p) { return PointInOrientedBox(p, box.centre, box.rotation, vec::Add(box.halfExtents, Make(1e-4f, 1e-4f, 1e-4f))); });
}

// The sphere touches the box exactly when its centre is within 0.6 of it, so the march follows the
// centre and compares the squared distance with 0.36.
TEST(RayTestsTest, SphereSweptAgainstABoxAgreesWithMarching) {
  const Aabb box{Make(-1, -0.5f, -2), Make(1, 0.5f, 0.2f)};
  ExpectAgreesWithMarching(
      [&](float* t, Vector3* n, const Vector3& o, const Vector3& d) { return SweepSphereAABB(t, n, o, 0.6f, d, box); },
      [&](const Vector3& p) {
        Vector3 nearest;
        return ClosestPointOnAABB(&nearest, p, box) <= 0.36f;
      });
}

TEST(RayTestsTest, BoxRaysAndTheirCodes) {
  const Aabb box{Make(0, 0, 0), Make(1, 1, 1)};
  struct Case {
    Vector3 origin, direction;
    int32_t code;
    float t;
    Vector3 normal;
  } cases[] = {
      {Make(-1, 0.5f, 0.5f), Make(2, 0, 0), kRayHit, 0.5f, Make(-1, 0, 0)},
      {Make(0.5f, 2, 0.5f), Make(0, -2, 0), kRayHit, 0.5f, Make(0, 1, 0)},
      {Make(0.5f, 0.5f, 0.5f), Make(1, 0, 0), kRayStartsInside, 0.0f, {}},
      {Make(0, 0.5f, 0.5f), Make(1, 0, 0), kRayStartsInside, 0.0f, {}},  // on a face, pointing in
      {Make(-1, 0, 0.5f), Make(2, 0, 0), kRayHit, 0.5f, Make(-1, 0, 0)},  // zero y on the slab's boundary
      {Make(-1, 1.5f, 0.5f), Make(2, 0, 0), kRayMiss, 1.0f, {}},
      {Make(-3, 0.5f, 0.5f), Make(2, 0, 0), kRayMiss, 1.0f, {}},          // out of range
  };
  // In the first case x runs from -1 by 2 per unit of t and meets the face x = 0 at 0.5. In the
  // last it would need t = 1.5, beyond the limit of 1.
  for (const Case& c : cases) {
    float t = 1.0f;
    Vector3 normal{};
    EXPECT_EQ(RayAABBWithNormal(&t, &normal, c.origin, c.direction, box), c.code);
    if (c.code == kRayMiss) continue;
    EXPECT_FLOAT_EQ(t, c.t);
    // None of the hits is on a z face, so x and y tell the expected normals apart.
    if (c.code == kRayHit) {
      EXPECT_EQ(normal.x, c.normal.x);
      EXPECT_EQ(normal.y, c.normal.y);
    }
    // The variant without a normal must give the same code and distance.
    float slabT = 1.0f;
    EXPECT_EQ(RayAABBCode(&slabT, c.origin, c.direction, box), c.code);
    EXPECT_FLOAT_EQ(slabT, c.t);
  }
}

TEST(RayTestsTest, TrianglesAreHitFromTheFrontWithinTheEdgeTolerance) {
  // Counter-clockwise seen from +z, so the front faces +z and a ray travelling towards -z meets
  // it.
  const Vector3 p0 = Make(0, 0, 0), p1 = Make(1, 0, 0), p2 = Make(0, 1, 0);
  float t = 10.0f;
  Vector3 normal;
  EXPECT_EQ(RayTriangle(&t, &normal, Make(0.2f, 0.2f, 1), Make(0, 0, -1), p0, p1, p2), kRayHit);
  EXPECT_FLOAT_EQ(t, 1.0f);
  EXPECT_NEAR(normal.z, 1.0f, 1e-3f);
  t = 10.0f;
  EXPECT_EQ(RayTriangle(&t, &normal, Make(0.5f, 0.5f, 1), Make(0, 0, -1), p0, p1, p2), kRayHit);  // on the edge
  t = 10.0f;
  EXPECT_EQ(RayTriangle(&t, &normal, Make(0.2f, 0.2f, -1), Make(0, 0, 1), p0, p1, p2), kRayMiss);  // back face
  // The plane is reached at t = 1, past this limit.
  t = 0.5f;
  EXPECT_EQ(RayTriangle(&t, &normal, Make(0.2f, 0.2f, 1), Make(0, 0, -1), p0, p1, p2), kRayMiss);  // too far
}

TEST(RayTestsTest, CylinderCodesAlongTheAxis) {
  const Vector3 a = Make(0, 0, 0), b = Make(0, 0, 2);
  struct Case {
    Vector3 origin, direction;
    float largest;
    int32_t code;
    float t;
  } cases[] = {
      {Make(0, 0, -1), Make(0, 0, 1), 5.0f, kRayCapA, 1.0f},
      {Make(0, 0, 3), Make(0, 0, -1), 5.0f, kRayCapB, 1.0f},
      {Make(0, 0, 1), Make(0, 0, 1), 5.0f, kRayStartsInside, 0.0f},
      {Make(0.2f, 0, -1), Make(0, 0, 1), 0.5f, kRayMiss, 0.0f},  // the cap lies beyond the range
      {Make(2, 0, -1), Make(0, 0, 1), 5.0f, kRayMiss, 0.0f},
      {Make(-3, 0, 1), Make(1, 0, 0), 5.0f, kRayHit, 2.0f},
      {Make(0.5f, 0, -1), Make(0, 0, 4), 1.0f, kRayCapA, 0.25f},
  };
  for (const Case& c : cases) {
    float t = c.largest;
    Vector3 normal;
    EXPECT_EQ(RayCylinder(&t, &normal, c.origin, c.direction, a, b, 1.0f), c.code) << c.origin.x << " " << c.origin.z;
    // The 0 given as t for misses is a filler and is not compared.
    if (c.code != kRayMiss) {
      EXPECT_FLOAT_EQ(t, c.t);
    }
    // Cap normals point out of the cylinder: -z at a, +z at b.
    if (c.code == kRayCapA) {
      EXPECT_EQ(normal.z, -1.0f);
    }
    if (c.code == kRayCapB) {
      EXPECT_EQ(normal.z, 1.0f);
    }
  }
}

TEST(RayTestsTest, SweptBoxesTouchingCountAsOverlapping) {
  const Aabb a{Make(0, 0, 0), Make(1, 1, 1)};
  const Aabb touching{Make(1, 0, 0), Make(2, 1, 1)};
  float t = 1.0f;
  EXPECT_EQ(SweepAABBAABB(&t, a, {}, touching, {}), kRayStartsInside);
  // Overlaps is strict where the sweep is not: a shared face is no overlap here.
  EXPECT_FALSE(a.Overlaps(touching));
  const Aabb far{Make(3, 0, 0), Make(4, 1, 1)};
  t = 1.0f;
  // The gap along x is 3 - 1 = 2 and the second box moves by -4, so they meet at 0.5. Moving by -1
  // leaves a gap.
  EXPECT_EQ(SweepAABBAABB(&t, a, {}, far, Make(-4, 0, 0)), kRayHit);
  EXPECT_FLOAT_EQ(t, 0.5f);
  t = 1.0f;
  EXPECT_EQ(SweepAABBAABB(&t, a, {}, far, Make(-1, 0, 0)), kRayMiss);
  t = 1.0f;
  // The boxes meet along x from t = 0.5, but along y they have been apart since t = 0.2.
  EXPECT_EQ(SweepAABBAABB(&t, a, {}, far, Make(-4, 5, 0)), kRayMiss);
}

TEST(RayTestsTest, BoxTransformsAndClosestPoints) {
  Matrix m;
  // A quarter turn about z takes (x, y) to (-y, x). The box's x range becomes -1 to 0, then 9 to
  // 10 after the shift, and its y range 0 to 2.
  m.FromQuaternionTranslation(Quaternion::FromAxisAngle(Make(0, 0, 1), 1.5707964f), Make(10, 0, 0));
  Aabb out;
  TransformAABB(m, &out, Aabb{Make(0, 0, 0), Make(2, 1, 1)});
  EXPECT_NEAR(out.minimum.x, 9.0f, 1e-3f);
  EXPECT_NEAR(out.maximum.x, 10.0f, 1e-3f);
  EXPECT_NEAR(out.maximum.y, 2.0f, 1e-3f);
  Vector3 nearest;
  // The nearest point is (1, 0.5, 0), off by 2 in x and 2 in z: the squared distance is 4 + 4 = 8.
  EXPECT_FLOAT_EQ(ClosestPointOnAABB(&nearest, Make(3, 0.5f, -2), Aabb{Make(0, 0, 0), Make(1, 1, 1)}), 8.0f);
  EXPECT_EQ(nearest.x, 1.0f);
  EXPECT_EQ(nearest.z, 0.0f);
}

}  // namespace
}  // namespace zyn
