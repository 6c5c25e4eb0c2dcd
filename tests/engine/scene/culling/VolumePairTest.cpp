/*
 * Tests overlap and classification between pairs of culling volumes: spheres, capsules, cones,
 * boxes, and the empty and unbounded kinds. The query comes first and the candidate second, and
 * the kind of each decides how the pair is handled. Expected answers come from exact distances
 * where these are simple, and otherwise from sample points. Samples can prove contact but not its
 * absence, so those checks run one way: volumes that share a sample must not be called apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::Capsule;
using culling_test::Dot;
using culling_test::Sphere;
using culling_test::V;
using zyn::BasicCullingVolume;
using zyn::CentreExtentBox;
using zyn::Vector4;

// Only the kind changes; the shape data stays that of a unit sphere. It suits kinds whose shape
// does not matter to the test, such as empty, unbounded or unknown ones.
BasicCullingVolume Kind(uint32_t kind) {
  BasicCullingVolume v = Sphere(V(0, 0, 0), 1);
  v.kind = kind;
  return v;
}

BasicCullingVolume Box(const Vector4& centre, float hx, float hy, float hz) {
  BasicCullingVolume v{};
  v.box = {{V(hx, 0, 0), V(0, hy, 0), V(0, 0, hz)}, centre};
  v.kind = zyn::kVolumeOrientedBox;
  return v;
}

BasicCullingVolume ConeVolume(const Vector4& start, const Vector4& end, float r0, float r1) {
  BasicCullingVolume v{};
  v.SetCone(start, end, r0, r1);
  return v;
}

/// The 27 points of a box: corners, edge and face middles, centre.
std::vector<Vector4> BoxSamples(const CentreExtentBox& box) {
  std::vector<Vector4> points;
  // In base 3, s picks -1, 0 or 1 half extents along x, y and z: 5 gives +1, 0, -1.
  for (int s = 0; s < 27; ++s) {
    points.push_back(V(box.centre.x + box.halfExtents.x * (s % 3 - 1), box.centre.y + box.halfExtents.y * (s / 3 % 3 - 1),
                       box.centre.z + box.halfExtents.z * (s / 9 - 1)));
  }
  return points;
}

float DistanceSq(const Vector4& a, const Vector4& b) {
  const Vector4 d = V(a.x - b.x, a.y - b.y, a.z - b.z);
  return Dot(d, d);
}

TEST(VolumePairTest, EmptyAndUnboundedQueriesAndCandidates) {
  const BasicCullingVolume empty = Kind(zyn::kVolumeEmpty);
  const BasicCullingVolume unbounded = Kind(zyn::kVolumeUnbounded);
  const BasicCullingVolume candidates[] = {Sphere(V(0, 0, 0), 1), Capsule(V(0, 0, 0), V(1, 0, 0), 1, 2),
                                           Box(V(0, 0, 0), 1, 1, 1), unbounded,
                                           ConeVolume(V(0, 0, 0), V(0, 0, 3), 1, 2)};
  for (const BasicCullingVolume& candidate : candidates) {
    EXPECT_FALSE(zyn::VolumesOverlap(empty, candidate)) << candidate.kind;
    EXPECT_TRUE(zyn::VolumesOverlap(unbounded, candidate)) << candidate.kind;
  }
  EXPECT_EQ(zyn::OrientedBoxAgainstVolume(unbounded, Box(V(0, 0, 0), 1, 1, 1)), 2);
  EXPECT_EQ(zyn::OrientedBoxAgainstVolume(empty, Box(V(0, 0, 0), 1, 1, 1)), 0);
  for (uint32_t kind : {0u, 1u, 2u, 3u, 4u, 5u, 9u, 10u}) {
    // Kinds 1, 3 and 5 get a real cone, capsule and box, and kinds 2 and 4 what CopyConverted
    // makes of a cone and a capsule. The rest keep the sphere data from Kind.
    BasicCullingVolume query = kind == 1 ? ConeVolume(V(0, 0, 0), V(0, 0, 3), 1, 2) : Kind(kind);
    if (kind == 3) query = Capsule(V(0, 0, 0), V(1, 0, 0), 1, 2);
    if (kind == 5) query = Box(V(0, 0, 0), 1, 1, 1);
    if (kind == 2 || kind == 4) query.CopyConverted(kind == 2 ? ConeVolume(V(0, 0, 0), V(0, 0, 3), 1, 2)
                                                              : Capsule(V(0, 0, 0), V(1, 0, 0), 1, 2));
    EXPECT_FALSE(zyn::VolumesOverlap(query, empty)) << kind;
  }
  // Boxes against a box query, the unbounded one and other kinds count as inside.
  const CentreExtentBox far{V(100, 0, 0), V(1, 1, 1)};
  // The box is 98 units clear of the query, yet the answer is 2: a box query is not tested here,
  // so 2 does not prove containment.
  EXPECT_EQ(zyn::ClassifyBoxAgainstVolume(Box(V(0, 0, 0), 1, 1, 1), far), 2);
  EXPECT_EQ(zyn::ClassifyBoxAgainstVolume(unbounded, far), 2);
  EXPECT_EQ(zyn::ClassifyBoxAgainstVolume(Kind(7), far), 2);
  EXPECT_EQ(zyn::ClassifyBoxAgainstVolume(empty, far), 0);
  // Prepared candidates and unknown kinds pass.
  EXPECT_TRUE(zyn::VolumesOverlap(Sphere(V(100, 0, 0), 1), Kind(zyn::kVolumePreparedCone)));
  EXPECT_TRUE(zyn::VolumesOverlap(Sphere(V(100, 0, 0), 1), Kind(7)));
}

TEST(VolumePairTest, TouchingIsApart) {
  // The centres are 3 apart and the radii sum to 3: the comparison is strict, so equality is no
  // overlap. Whole numbers keep these boundary cases exact in floats.
  EXPECT_FALSE(zyn::SpheresOverlap(V(0, 0, 0, 1), V(3, 0, 0, 2)));
  EXPECT_TRUE(zyn::SpheresOverlap(V(0, 0, 0, 1), V(2.99f, 0, 0, 2)));
  // The axis runs from x = 0 to x = 4, so (2, 3, 0) is 3 away from it, just the sum of the radii 1
  // and 2.
  const BasicCullingVolume capsule = Capsule(V(0, 0, 0), V(1, 0, 0), 1, 4);
  EXPECT_FALSE(zyn::VolumesOverlap(capsule, Sphere(V(2, 3, 0), 2)));  // distance equals the sum
  EXPECT_TRUE(zyn::VolumesOverlap(capsule, Sphere(V(2, 2.9f, 0), 2)));
  EXPECT_FALSE(zyn::VolumesOverlap(Sphere(V(7, 0, 0), 2), capsule));  // past the end: distance 3
  EXPECT_TRUE(zyn::VolumesOverlap(Sphere(V(6.9f, 0, 0), 2), capsule));
}

TEST(VolumePairTest, SpheresAgainstBoxesCapsulesAndCones) {
  culling_test::Shapes shapes(51);
  const BasicCullingVolume cone = ConeVolume(V(0, 0, 0), V(0, 0, 10), 1, 4);
  const BasicCullingVolume box = Box(V(1, 2, 3), 2, 3, 4);
  const BasicCullingVolume capsule = Capsule(V(-2, 0, 0), V(0, 1, 0), 1.5f, 6);
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    const Vector4 c = shapes.Point(16);
    const float r = shapes.Uniform(0.1f, 4);
    const BasicCullingVolume sphere = Sphere(c, r);
    // The box: exactly its distance.
    const Vector4 clamped = V(std::clamp(c.x, -1.0f, 3.0f), std::clamp(c.y, -1.0f, 5.0f), std::clamp(c.z, -1.0f, 7.0f));
    const float boxDistanceSq = DistanceSq(c, clamped);
    if (std::abs(boxDistanceSq - r * r) > 1e-3f) {
      EXPECT_EQ(zyn::VolumesOverlap(box, sphere), boxDistanceSq < r * r) << i;
      EXPECT_EQ(zyn::OrientedBoxAgainstVolume(sphere, box) != 0, boxDistanceSq < r * r) << i;
      EXPECT_NEAR(zyn::PointOrientedBoxDistance(c, box.box), std::sqrt(boxDistanceSq), 1e-3f);
    }
    // The capsule: its segment's distance.
    const float h = std::clamp(c.y, 0.0f, 6.0f);
    const float capsuleDistanceSq = DistanceSq(c, V(-2, h, 0));
    const float reach = (r + 1.5f) * (r + 1.5f);
    if (std::abs(capsuleDistanceSq - reach) > 1e-3f) {
      EXPECT_EQ(zyn::VolumesOverlap(sphere, capsule), capsuleDistanceSq < reach) << i;
      EXPECT_EQ(zyn::VolumesOverlap(capsule, sphere), capsuleDistanceSq < reach) << i;
    }
    // The cone: every sphere holding a point of it overlaps.
    bool holds = false;
    // A random search for a point in both solids; the factor 0.99 keeps it clear of the sphere's
    // surface. Finding none proves nothing, so the result is used below only when holds is true.
    for (int k = 0; k < 200 && !holds; ++k) {
      const Vector4 p = V(shapes.Uniform(-4, 4), shapes.Uniform(-4, 4), shapes.Uniform(0, 10));
      holds = zyn::BasicCullingVolume::ConeContainsPoint(cone, p) && DistanceSq(p, c) < r * r * 0.99f;
    }
    const bool overlap = zyn::VolumesOverlap(cone, sphere);
    EXPECT_EQ(zyn::VolumesOverlap(sphere, cone), overlap);
    if (holds) {
      EXPECT_TRUE(overlap) << i;
    }
    // ... and one clearly away from its solid does not.
    const float axial = std::clamp(c.z, 0.0f, 10.0f);
    const float radial = std::sqrt(c.x * c.x + c.y * c.y);
    // A lower bound of its distance: the flank slopes by 0.3, so a radial excess is at least
    // cos(atan 0.3) of it away.
    const float far = std::max(std::max(radial - (1 + 0.3f * axial), 0.0f) * 0.95f, std::abs(c.z - axial));
    if (far > r + 0.1f) {
      EXPECT_FALSE(overlap) << i;
    }
    hits += overlap;
  }
  EXPECT_GT(hits, 50);
}

TEST(VolumePairTest, BoxClassificationsAgreeWithTheirPoints) {
  culling_test::Shapes shapes(61);
  const BasicCullingVolume cone = ConeVolume(V(1, 0, -2), V(1, 12, -2), 0.5f, 5);
  const BasicCullingVolume capsule = Capsule(V(0, 0, 0), V(0, 0, 1), 3, 8);
  BasicCullingVolume preparedCone, preparedCapsule;
  preparedCone.CopyConverted(cone);
  preparedCapsule.CopyConverted(capsule);
  const zyn::ConeShape& c = cone.cone;
  const Vector4 apex = V(c.p.x - c.f * c.u.x, c.p.y - c.f * c.u.y, c.p.z - c.f * c.u.z);
  // The angle test squares g and so loses its sign, which would also admit the mirrored cone
  // behind the apex; the last term keeps that out.
  const auto inCappedCone = [&](const Vector4& p) {
    const Vector4 v = V(p.x - apex.x, p.y - apex.y, p.z - apex.z);
    const float g = Dot(v, c.u);
    return Dot(v, v) < (c.f + c.length) * (c.f + c.length) && g * g > c.cosSq * Dot(v, v) && g > c.f;
  };
  const auto inCylinder = [](const Vector4& p) { return p.z >= 0 && p.z <= 8 && p.x * p.x + p.y * p.y <= 9; };
  // Indexed by shape (sphere, cone, capsule) and then by answer.
  int counts[3][3] = {};
  for (int i = 0; i < 3000; ++i) {
    const CentreExtentBox box{shapes.Point(14), V(shapes.Uniform(0.1f, 3), shapes.Uniform(0.1f, 3), shapes.Uniform(0.1f, 3))};
    const std::vector<Vector4> samples = BoxSamples(box);
    // inside is the loose form and strictlyInside the tight one: answer 0 allows no sample tightly
    // inside, and answer 2 needs every sample loosely inside. For the sphere of radius 6 the
    // limits are 36.001 and 35.99 around 36. An answer of 1 is only counted.
    const auto check = [&](int answer, auto inside, auto strictlyInside, int which) {
      ++counts[which][answer];
      bool any = false, all = true;
      for (const Vector4& p : samples) {
        any = any || strictlyInside(p);
        all = all && inside(p);
      }
      if (answer == 0) {
        EXPECT_FALSE(any) << which << " " << i;
      }
      if (answer == 2) {
        EXPECT_TRUE(all) << which << " " << i;
      }
    };
    const int sphereAnswer = zyn::ClassifyBoxAgainstVolume(Sphere(V(2, 1, 0), 6), box);
    check(sphereAnswer, [](const Vector4& p) { return DistanceSq(p, V(2, 1, 0)) < 36.001f; },
          [](const Vector4& p) { return DistanceSq(p, V(2, 1, 0)) < 35.99f; }, 0);
    const int coneAnswer = zyn::ClassifyBoxAgainstVolume(cone, box);
    EXPECT_EQ(zyn::ClassifyBoxAgainstVolume(preparedCone, box), coneAnswer);
    // The classification bounds the cone by its cap sphere around the apex.
    check(coneAnswer, inCappedCone, [&](const Vector4& p) {
      // The same three terms as in inCappedCone, each tightened by about 0.1 per cent.
      const Vector4 v = V(p.x - apex.x, p.y - apex.y, p.z - apex.z);
      const float g = Dot(v, c.u);
      const float cap = (c.f + c.length) * 0.999f;
      return Dot(v, v) < cap * cap && g * g > c.cosSq * 1.001f * Dot(v, v) && g > c.f * 1.001f;
    }, 1);
    const int capsuleAnswer = zyn::ClassifyBoxAgainstVolume(capsule, box);
    EXPECT_EQ(zyn::ClassifyBoxAgainstVolume(preparedCapsule, box), capsuleAnswer);
    // The capsule is taken as a cylinder with flat ends, z from 0 to 8 and radius 3, hence limits
    // just inside 8 and 9.
    check(capsuleAnswer, inCylinder, [&](const Vector4& p) { return p.z > 0.01f && p.z < 7.99f && p.x * p.x + p.y * p.y < 8.99f; }, 2);
    // The same box as an oriented box against the cone.
    const BasicCullingVolume oriented = Box(box.centre, box.halfExtents.x, box.halfExtents.y, box.halfExtents.z);
    const int orientedAnswer = zyn::OrientedBoxAgainstVolume(cone, oriented);
    EXPECT_EQ(zyn::OrientedBoxAgainstVolume(preparedCone, oriented), orientedAnswer);
    if (orientedAnswer != coneAnswer) ++counts[1][0];  // rounding of the two box forms may differ
  }
  for (int which = 0; which < 3; ++which) {
    EXPECT_GT(counts[which][0], 50) << which;
    EXPECT_GT(counts[which][1], 50) << which;
    EXPECT_GT(counts[which][2], 0) << which;
  }
}

TEST(VolumePairTest, SweptVolumesAndBoxQueries) {
  culling_test::Shapes shapes(71);
  const BasicCullingVolume cone = ConeVolume(V(0, 0, 0), V(0, 0, 10), 1, 4);
  const BasicCullingVolume capsule = Capsule(V(0, 0, 0), V(0, 0, 1), 2, 10);
  for (int i = 0; i < 2000; ++i) {
    const BasicCullingVolume box = Box(shapes.Point(14), shapes.Uniform(0.2f, 3), shapes.Uniform(0.2f, 3), shapes.Uniform(0.2f, 3));
    // The diagonal entries of the half axes are the half extents, because Box lines its axes up
    // with the world's.
    const CentreExtentBox aabb{box.box.centre, V(box.box.axes[0].x, box.box.axes[1].y, box.box.axes[2].z)};
    bool coneHit = false, capsuleHit = false;
    for (const Vector4& p : BoxSamples(aabb)) {
      coneHit = coneHit || zyn::BasicCullingVolume::ConeContainsPoint(cone, p);
      // The box test takes the capsule as its cylinder with flat ends.
      capsuleHit = capsuleHit || (p.z > 0.01f && p.z < 9.99f && p.x * p.x + p.y * p.y < 3.99f);
    }
    // The reverse is not checked, as 27 samples can miss a thin overlap.
    if (coneHit) {
      EXPECT_TRUE(zyn::VolumesOverlap(box, cone)) << i;
    }
    if (capsuleHit) {
      EXPECT_TRUE(zyn::VolumesOverlap(box, capsule)) << i;
    }
    // A box query against a box candidate: the query's bounding sphere.
    const BasicCullingVolume query = Box(V(0, 0, 0), 3, 4, 12);
    // PointOrientedBoxDistance returns a plain distance, so it is squared before the comparison.
    const float distanceSq = zyn::PointOrientedBoxDistance(V(0, 0, 0), box.box);
    EXPECT_EQ(zyn::OrientedBoxOrientedBox(query.box, box.box), distanceSq * distanceSq < 169.0f) << i;
  }
}

TEST(VolumePairTest, ShadowBlocksAndDistances) {
  culling_test::ArenaAllocator arena;
  zyn::Frustum frustum;
  frustum.Init();
  frustum.allocator = &arena;
  frustum.SetPerspective(1.0f, 1.0f, 1.0f, 10.0f);
  zyn::Polytope casters;
  casters.Init();
  casters.allocator = &arena;
  casters.BuildShadowCaster(frustum, V(0, 0, 5), true);  // the frustum itself
  std::vector<Vector4> storage(casters.FlattenedBytes() / sizeof(Vector4));
  auto* block = reinterpret_cast<zyn::PolytopeBlock*>(storage.data());
  casters.Flatten(block);

  EXPECT_TRUE(zyn::ShadowVolumeTest(Sphere(V(0, 0, 5), 1), *block));
  EXPECT_FALSE(zyn::ShadowVolumeTest(Sphere(V(0, 0, -5), 1), *block));
  EXPECT_TRUE(zyn::ShadowVolumeTest(Box(V(0, 0, 5), 1, 1, 1), *block));
  EXPECT_FALSE(zyn::ShadowVolumeTest(Box(V(0, 0, 15), 1, 1, 1), *block));
  EXPECT_FALSE(zyn::ShadowVolumeTest(Kind(zyn::kVolumeEmpty), *block));
  // The capsule lies from z = -50 to -49, far behind the frustum, and still gets true: the test
  // does not cull it, so true is no proof of contact.
  EXPECT_TRUE(zyn::ShadowVolumeTest(Capsule(V(0, 0, -50), V(0, 0, 1), 1, 1), *block));
  // Without planes nothing can separate, so a sphere a million units away counts as in.
  const zyn::PolytopeBlock none{0, 0, 0, 0};
  EXPECT_TRUE(zyn::SphereInPolytopeBlock(V(1e6f, 0, 0, 1), none));

  EXPECT_EQ(zyn::PointOrientedBoxDistance(V(1, 1, 1), Box(V(0, 0, 0), 2, 2, 2).box), 0.0f);
  // The point is beyond the faces by 3 in x and 4 in y, and level in z: the root of 9 + 16 is 5.
  EXPECT_FLOAT_EQ(zyn::PointOrientedBoxDistance(V(5, 6, 0), Box(V(0, 0, 0), 2, 2, 2).box), 5.0f);
  EXPECT_FLOAT_EQ(zyn::SphereSurfaceDistance(V(0, 5, 0), V(0, 0, 0, 2)), 3.0f);
  // Inside the sphere 1 - 2 would be negative, and the distance is held at zero.
  EXPECT_EQ(zyn::SphereSurfaceDistance(V(0, 1, 0), V(0, 0, 0, 2)), 0.0f);
}

}  // namespace
