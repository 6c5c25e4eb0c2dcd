/*
 * Checks the bounding shapes used in culling: how they move, how far apart they are, what interval
 * they cover along an axis, and which points they contain. One volume type holds every shape, and
 * its kind tells which member is in use. Cones and capsules can also be converted to a prepared
 * form that carries a world box, and that box must agree with the plain form's projections. The
 * expected values are mostly worked by hand; the cone's interval is also checked against points
 * sampled from its solid. The last test covers small helpers for sorting, scaling and translating.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::Bits;
using culling_test::Dot;
using culling_test::Sphere;
using culling_test::Capsule;
using culling_test::V;
using zyn::BasicCullingVolume;
using zyn::Vector4;

// SetCone derives the unit axis, the length and the distance f from the apex to the start disc.
// The tests pass an end radius larger than the start radius, so that the flank narrows to an apex
// behind the start.
BasicCullingVolume Cone(const Vector4& start, const Vector4& end, float r0, float r1) {
  BasicCullingVolume v{};
  v.SetCone(start, end, r0, r1);
  return v;
}

/// Points of the cone's solid: the start disc, the flank and the cap's rim, sampled.
std::vector<Vector4> ConeSamples(const BasicCullingVolume& volume) {
  const zyn::ConeShape& c = volume.cone;
  // The helper axis must not run nearly parallel to the cone's axis, or removing the shared part
  // would leave almost nothing to normalise.
  Vector4 side = std::abs(c.u.x) < 0.9f ? V(1, 0, 0) : V(0, 1, 0);
  const float along = Dot(side, c.u);
  side = V(side.x - along * c.u.x, side.y - along * c.u.y, side.z - along * c.u.z);
  const float s = 1.0f / std::sqrt(Dot(side, side));
  side = V(side.x * s, side.y * s, side.z * s);
  const Vector4 other = V(c.u.y * side.z - c.u.z * side.y, c.u.z * side.x - c.u.x * side.z, c.u.x * side.y - c.u.y * side.x);
  const Vector4 apex = V(c.p.x - c.f * c.u.x, c.p.y - c.f * c.u.y, c.p.z - c.f * c.u.z);
  // The far end is part of a sphere about the apex with radius length + f. For length 10 and radii
  // 1 and 3, f is 5 and the sphere's radius 15, so the rim lies at 15 times the sine of the half
  // angle, about 2.94, a little inside the end radius.
  const float cap = c.length + c.f;
  const float cosTheta = std::sqrt(c.cosSq);
  std::vector<Vector4> samples;
  for (int i = 0; i < 64; ++i) {
    const float a = zyn::kTwoPi * i / 64;
    const Vector4 ring = V(std::cos(a) * side.x + std::sin(a) * other.x, std::cos(a) * side.y + std::sin(a) * other.y,
                           std::cos(a) * side.z + std::sin(a) * other.z);
    samples.push_back(V(c.p.x + c.r0 * ring.x, c.p.y + c.r0 * ring.y, c.p.z + c.r0 * ring.z));
    for (int k = 0; k <= 16; ++k) {  // the cap from its rim (angle theta) to its pole
      const float t = k / 16.0f;
      const float along = cap * (cosTheta + (1 - cosTheta) * t);
      // At the pole, along equals the sphere's radius and rounding can push the difference below
      // zero, so it is clamped before the root.
      const float across = std::sqrt(std::max(0.0f, cap * cap - along * along));
      samples.push_back(V(apex.x + along * c.u.x + across * ring.x, apex.y + along * c.u.y + across * ring.y,
                          apex.z + along * c.u.z + across * ring.z));
    }
  }
  return samples;
}

TEST(CullingVolumeTest, TransformKeepsRadiiAndLengths) {
  zyn::Matrix scale;
  scale.BuildScale(3, 3, 3);
  scale.SetTranslation({1, 2, 3, 0});
  BasicCullingVolume sphere = Sphere(V(1, 0, 0), 2.0f);
  sphere.Transform(scale);
  EXPECT_EQ(sphere.sphere.w, 2.0f);
  // The centre is a point, so it is scaled and then moved: 1 * 3 + 1 = 4. The radius stays 2
  // despite the scale of 3.
  EXPECT_EQ(sphere.sphere.x, 4.0f);
  BasicCullingVolume capsule = Capsule(V(0, 0, 0), V(0, 0, 1), 1.0f, 5.0f);
  capsule.Transform(scale);
  EXPECT_EQ(capsule.capsule.length, 5.0f);
  EXPECT_EQ(capsule.capsule.u.z, 3.0f);  // the axis moves as a vector, unnormalised
  EXPECT_EQ(capsule.capsule.p.y, 2.0f);
  BasicCullingVolume box{};
  // The arguments are the centre and then the half extents. An extent of 0 and a negative one are
  // both raised to the same small floor, so no axis of the box has zero length.
  zyn::OrientedBox::SetFromAabb(&box.box, V(1, 1, 1), V(0, 2, -1));
  box.kind = zyn::kVolumeOrientedBox;
  EXPECT_EQ(box.box.axes[0].x, 1.0f / 16384.0f);  // raised to 2^-14
  EXPECT_EQ(box.box.axes[1].y, 2.0f);
  EXPECT_EQ(box.box.axes[2].z, 1.0f / 16384.0f);
  box.Translate(V(1, 0, 0, 0));
  EXPECT_EQ(box.GetCenter().x, 2.0f);
}

TEST(CullingVolumeTest, SpheresOfTheKinds) {
  const BasicCullingVolume cone = Cone(V(5, 0, 0), V(5, 0, 4), 1.0f, 2.0f);
  const BasicCullingVolume capsule = Capsule(V(9, 0, 0), V(1, 0, 0), 1.0f, 5.0f);
  // Minus one is the answer for kinds that have no bounding sphere to report, so a caller must
  // test the sign before using the value.
  EXPECT_EQ(cone.GetRadiusSquared(), -1.0f);
  EXPECT_EQ(capsule.GetRadiusSquared(), -1.0f);
  EXPECT_EQ(cone.GetCenter().x, 5.0f);
  BasicCullingVolume box{};
  box.box = {{V(1, 0, 0), V(0, 2, 0), V(0, 0, 2)}, V(10, 0, 0)};
  box.kind = zyn::kVolumeOrientedBox;
  // The squared radius reaches to the box's corner: 1 + 4 + 4 = 9. The distance below is then 10 -
  // 3 = 7.
  EXPECT_EQ(box.GetRadiusSquared(), 9.0f);
  // Cones and capsules count as points at the origin.
  EXPECT_FLOAT_EQ(BasicCullingVolume::Distance(box, cone), 7.0f);
  EXPECT_FLOAT_EQ(BasicCullingVolume::Distance(Sphere(V(0, 4, 0), 1), capsule), 3.0f);
  // The spheres overlap, 1 - 2 - 2 being negative, and the distance is clamped to 0.
  EXPECT_EQ(BasicCullingVolume::Distance(Sphere(V(0, 0, 0), 2), Sphere(V(1, 0, 0), 2)), 0.0f);
}

TEST(CullingVolumeTest, ProjectionOntoAnAxisPerKind) {
  BasicCullingVolume unbounded{};
  unbounded.kind = zyn::kVolumeUnbounded;
  // The sevens show which kinds write a result: an unbounded volume writes the whole finite float
  // range, while an empty one leaves the output as it was.
  Vector4 out = V(7, 7, 7, 7);
  unbounded.ProjectOntoAxis(&out, V(1, 0, 0));
  EXPECT_EQ(out.x, -3.4028235e38f);
  EXPECT_EQ(out.y, 3.4028235e38f);
  BasicCullingVolume empty{};
  empty.kind = zyn::kVolumeEmpty;
  out = V(7, 7, 7, 7);
  empty.ProjectOntoAxis(&out, V(1, 0, 0));
  EXPECT_EQ(out.x, 7.0f);
  Sphere(V(1, 2, 3), 0.5f).ProjectOntoAxis(&out, V(0, 1, 0));
  EXPECT_EQ(out.x, 1.5f);
  EXPECT_EQ(out.y, 2.5f);
  // Along its own axis a capsule's interval is its flat-ended cylinder's; across it, its radius.
  Capsule(V(0, 0, 0), V(0, 0, 1), 1.0f, 4.0f).ProjectOntoAxis(&out, V(0, 0, -1));
  EXPECT_EQ(out.x, -4.0f);
  EXPECT_EQ(out.y, 0.0f);
  Capsule(V(2, 0, 0), V(0, 0, 1), 1.5f, 4.0f).ProjectOntoAxis(&out, V(1, 0, 0));
  EXPECT_EQ(out.x, 0.5f);
  EXPECT_EQ(out.y, 3.5f);
  Vector4 lo, hi;
  // The splat form repeats the lower end in all lanes of one vector and the upper end in the
  // other, ready for four-lane tests; one lane of each is checked.
  BasicCullingVolume::ProjectCylinderSplat(Capsule(V(2, 0, 0), V(0, 0, 1), 1.5f, 4.0f), &lo, &hi, V(0, 1, 0));
  EXPECT_EQ(lo.w, -1.5f);
  EXPECT_EQ(hi.y, 1.5f);
}

TEST(CullingVolumeTest, ConeIntervalOnItsOwnAndPerpendicularAxes) {
  const BasicCullingVolume cone = Cone(V(1, 2, 3), V(1, 2, 13), 1.0f, 3.0f);
  const zyn::ConeShape& c = cone.cone;
  // The radius grows by 2 over a length of 10, so the flank meets the axis 10 * 1 / 2 = 5 behind
  // the start. The squared cosine follows from the same triangle: 100 / (100 + 4).
  EXPECT_FLOAT_EQ(c.f, 5.0f);
  EXPECT_FLOAT_EQ(c.cosSq, 100.0f / 104.0f);
  Vector4 out;
  BasicCullingVolume::ProjectCone(cone, &out, V(0, 0, 1));
  EXPECT_FLOAT_EQ(out.x, 3.0f);  // P.U
  EXPECT_FLOAT_EQ(out.y, 13.0f);  // a + H = P.U + L
  BasicCullingVolume::ProjectCone(cone, &out, V(1, 0, 0));
  EXPECT_FLOAT_EQ(out.x, 1.0f - c.capSin);
  EXPECT_FLOAT_EQ(out.y, 1.0f + c.capSin);
  Vector4 lo, hi;
  BasicCullingVolume::ProjectConeSplat(cone, &lo, &hi, V(1, 0, 0));
  EXPECT_EQ(lo.z, out.x);
  EXPECT_EQ(hi.w, out.y);
}

TEST(CullingVolumeTest, ConeIntervalHoldsItsSolidOnEveryAxis) {
  culling_test::Shapes shapes(21);
  for (int shape = 0; shape < 12; ++shape) {
    const Vector4 start = shapes.Point(10);
    const Vector4 u = shapes.Unit();
    const float length = shapes.Uniform(1, 10);
    const float r0 = shapes.Uniform(0.05f, 1.0f);
    // The end radius exceeds the start radius by at least 0.1, which keeps the apex at a finite
    // distance.
    const float r1 = r0 + shapes.Uniform(0.1f, shape % 2 == 0 ? 1.0f : 20.0f);  // narrow and wide half angles
    const BasicCullingVolume cone = Cone(start, V(start.x + length * u.x, start.y + length * u.y, start.z + length * u.z), r0, r1);
    const std::vector<Vector4> samples = ConeSamples(cone);
    for (int axis = 0; axis < 40; ++axis) {
      // The cone's own axis is tried first because random directions would hardly ever hit that
      // case.
      const Vector4 d = axis == 0 ? cone.cone.u : shapes.Unit();
      Vector4 out;
      BasicCullingVolume::ProjectCone(cone, &out, d);
      float lo = 1e30f, hi = -1e30f;
      for (const Vector4& p : samples) {
        lo = std::min(lo, Dot(p, d));
        hi = std::max(hi, Dot(p, d));
      }
      // The samples lie within the solid and can only fall short of its true extent. Holding them
      // is therefore checked tightly, and tightness of the interval loosely.
      const float tolerance = 1e-3f * (1 + length + r1);
      EXPECT_LE(out.x, lo + tolerance) << shape << " " << axis;
      EXPECT_GE(out.y, hi - tolerance) << shape << " " << axis;
      EXPECT_GE(out.x, lo - 0.05f * (length + r1)) << shape << " " << axis;  // and no looser than the sampling
      EXPECT_LE(out.y, hi + 0.05f * (length + r1)) << shape << " " << axis;
    }
  }
}

TEST(CullingVolumeTest, PreparedFormsCarryTheirWorldBox) {
  const BasicCullingVolume cone = Cone(V(0, 0, 0), V(0, 4, 0), 1.0f, 2.0f);
  BasicCullingVolume prepared{};
  prepared.CopyConverted(cone);
  EXPECT_EQ(prepared.kind, zyn::kVolumePreparedCone);
  const zyn::PreparedConeShape& p = prepared.preparedCone;
  Vector4 x, y, z;
  BasicCullingVolume::ProjectCone(cone, &x, V(1, 0, 0));
  BasicCullingVolume::ProjectCone(cone, &y, V(0, 1, 0));
  BasicCullingVolume::ProjectCone(cone, &z, V(0, 0, 1));
  // Bits are compared because the box must hold the very floats that ProjectCone gives for the
  // three world axes, with no rounding of its own.
  EXPECT_EQ(Bits(p.boxMin.x), Bits(x.x));
  EXPECT_EQ(Bits(p.boxMax.y), Bits(y.y));
  EXPECT_EQ(Bits(p.boxMin.z), Bits(z.x));
  // The w lanes hold the interval along the shape's own axis, here from 0 to the length 4. The
  // capsule below starts at 1 along its axis and so ends at 4.
  EXPECT_EQ(p.boxMin.w, 0.0f);
  EXPECT_EQ(p.boxMax.w, 4.0f);
  // The radius grows by 1 over 4, so f is 4, the apex lies at y = -4, and the cap's squared radius
  // is (4 + 4) squared.
  EXPECT_FLOAT_EQ(p.apex.y, -4.0f);
  EXPECT_FLOAT_EQ(p.capSq, 64.0f);
  EXPECT_FLOAT_EQ(p.tanHalf, 0.25f);
  EXPECT_EQ(p.f, cone.cone.f);

  BasicCullingVolume capsule = Capsule(V(1, 1, 1), V(1, 0, 0), 0.5f, 3.0f);
  BasicCullingVolume target{};
  target.preparedCapsule.spare = 42.0f;
  BasicCullingVolume::PrepareCylinder(&target, capsule);
  EXPECT_EQ(target.preparedCapsule.spare, 42.0f);  // left as it was
  EXPECT_EQ(target.preparedCapsule.boxMin.x, 1.0f);
  EXPECT_EQ(target.preparedCapsule.boxMax.x, 4.0f);
  EXPECT_EQ(target.preparedCapsule.boxMin.y, 0.5f);
  EXPECT_EQ(target.preparedCapsule.boxMax.w, 4.0f);
  EXPECT_EQ(target.preparedCapsule.radiusSq, 0.25f);
  capsule.ConvertInPlace();
  EXPECT_EQ(capsule.kind, zyn::kVolumePreparedCapsule);
  EXPECT_EQ(capsule.preparedCapsule.p.x, 1.0f);
  // A sphere has no prepared form, so conversion leaves its kind and values alone.
  BasicCullingVolume sphere = Sphere(V(1, 2, 3), 4);
  sphere.ConvertInPlace();
  EXPECT_EQ(sphere.kind, zyn::kVolumeSphere);
  EXPECT_EQ(sphere.sphere.w, 4.0f);
}

TEST(CullingVolumeTest, PointTestsAreStrict) {
  const BasicCullingVolume cone = Cone(V(0, 0, 0), V(0, 0, 10), 1.0f, 3.0f);
  EXPECT_TRUE(BasicCullingVolume::ConeContainsPoint(cone, V(0, 0, 0)));    // e = 0 is not below 0
  EXPECT_FALSE(BasicCullingVolume::ConeContainsPoint(cone, V(0, 0, 10)));  // e = L is not below L
  // Halfway along, the cone's radius is 1 + 2 * 5 / 10 = 2, so the two points lie just inside and
  // just outside the flank.
  EXPECT_TRUE(BasicCullingVolume::ConeContainsPoint(cone, V(1.9f, 0, 5)));
  EXPECT_FALSE(BasicCullingVolume::ConeContainsPoint(cone, V(2.1f, 0, 5)));
  EXPECT_FALSE(BasicCullingVolume::ConeContainsPoint(cone, V(0, 0, -0.1f)));
  const BasicCullingVolume capsule = Capsule(V(0, 0, 0), V(1, 0, 0), 2.0f, 4.0f);
  EXPECT_FALSE(BasicCullingVolume::CapsuleContainsPoint(capsule, V(2, 2, 0)));  // exactly r away
  EXPECT_TRUE(BasicCullingVolume::CapsuleContainsPoint(capsule, V(2, 1.99f, 0)));
  // The point is 1.5 past the end at x = 4, within the radius of 2. The next one is exactly 2
  // before the start and fails the strict test.
  EXPECT_TRUE(BasicCullingVolume::CapsuleContainsPoint(capsule, V(5.5f, 0, 0)));  // the round end
  EXPECT_FALSE(BasicCullingVolume::CapsuleContainsPoint(capsule, V(-2, 0, 0)));
}

TEST(SortPointersTest, BubbleUpToSevenLibraryAbove) {
  for (uint32_t n : {0u, 1u, 7u, 8u, 20u}) {
    std::vector<uint32_t> values;
    // Multiplying by an odd number keeps the values distinct and scatters them over both halves of
    // the unsigned range, so a signed comparison would sort them wrongly.
    for (uint32_t i = 0; i < n; ++i) values.push_back((i * 2654435761u) ^ 0x80000000u);
    std::vector<uint32_t> expected = values;
    std::sort(expected.begin(), expected.end());
    zyn::SortPointers(values.data(), n);
    EXPECT_EQ(values, expected) << n;
  }
  zyn::Vector4 rows[4] = {V(1, 1, 1, 1), V(2, 2, 2, 2), V(3, 3, 3, 3), V(4, 4, 4, 4)};
  zyn::ScaleRows(rows, V(1, 2, 3, 4));
  EXPECT_EQ(rows[3].w, 16.0f);
  EXPECT_EQ(rows[1].y, 4.0f);
  Vector4 a = V(1, 1, 1, 1), b = V(2, 2, 2, 2);
  // One offset moves both points in place: a.z becomes 1 + 3 and b.y becomes 2 + 2.
  zyn::TranslatePointPair(&a, &b, V(1, 2, 3, 0));
  EXPECT_EQ(a.z, 4.0f);
  EXPECT_EQ(b.y, 4.0f);
}

}  // namespace
