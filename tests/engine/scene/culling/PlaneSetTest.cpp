/*
 * Checks how spheres, oriented boxes, cones and capsules are tested against a set of
 * outward-facing planes. Spheres and boxes are compared with a plane-by-plane scalar formula.
 * Cones and capsules are compared with a scalar walk that clips the axis segment by each plane but
 * the last and lets the last plane decide on what remains. The fixture supplies one camera frustum
 * for most tests, and polygon frusta add other plane counts. Random samples are spread around the
 * volume, and counts of kept shapes guard against a set that gives just one answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/Frustum.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::Dot;
using culling_test::V;
using zyn::BasicCullingVolume;
using zyn::Frustum;
using zyn::Plane;
using zyn::Vector4;

// A point exactly on a plane counts as inside, and an empty plane set contains every point.
bool InsideAll(const Frustum& f, const Vector4& p) {
  for (uint32_t i = 0; i < f.planes.count; ++i) {
    if (Dot(zyn::AsVector(f.Planes()[i]), p) - f.Planes()[i].w > 0.0f) return false;
  }
  return true;
}

/// The cone walk in plain floats: clip by every plane but the last, the last answers.
bool ReferenceCone(const Plane* planes, uint32_t count, const zyn::ConeShape& c) {
  Vector4 s = c.p, e = V(c.p.x + c.length * c.u.x, c.p.y + c.length * c.u.y, c.p.z + c.length * c.u.z);
  float ra = c.r0, rb = c.r1;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    const Vector4& n = zyn::AsVector(planes[i]);
    // Signed distance of each end from the plane, less the radius there, so a value above 0 means
    // that end's ball is wholly outside. The answers are compared exactly, and grouping the terms
    // otherwise could round borderline cases differently.
    const float ds = (Dot(n, s) - ra) - planes[i].w, de = (Dot(n, e) - rb) - planes[i].w;
    if (ds > 0) {
      if (de >= 0) return false;
      // Here ds > 0 and de < 0, so the divisor is positive. With ds = 2 and de = -6, t = 2/8, and
      // the start moves a quarter of the way to the end.
      const float t = ds / (ds - de);
      s = V(s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t, s.z + (e.z - s.z) * t, s.w + (e.w - s.w) * t);
      // The radius must be cut at the same t as the point, or later planes would see the wrong
      // thickness.
      ra = ra + (rb - ra) * t;
    } else if (de > 0) {
      // The mirrored case measures t from the end towards the start, so the end and its radius are
      // the ones that move.
      const float t = de / (de - ds);
      e = V(e.x + (s.x - e.x) * t, e.y + (s.y - e.y) * t, e.z + (s.z - e.z) * t, e.w + (s.w - e.w) * t);
      rb = rb + (ra - rb) * t;
    }
  }
  const Plane& last = planes[count - 1];
  // Strict, so a remainder that just touches the last plane is out; one end reaching inside is
  // enough.
  return Dot(zyn::AsVector(last), s) < last.w + ra || Dot(zyn::AsVector(last), e) < last.w + rb;
}

class PlaneSetTest : public ::testing::Test {
 protected:
  PlaneSetTest() {
    frustum.Init();
    frustum.allocator = &arena;
    zyn::FrustumCamera camera{1.0f, 60.0f, 1.1f, 1.5f, 0.0f, 0.0f, {}};
    // The rows place the camera at (2, 3, 4) looking along +x, so the near plane is x = 3 and the
    // far plane x = 62; the sampling ranges below are spread around that volume.
    camera.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {2, 3, 4, 1});
    frustum.SetFromCamera(camera);
  }
  culling_test::ArenaAllocator arena;
  Frustum frustum;
  culling_test::Shapes shapes{7};
};

TEST_F(PlaneSetTest, SpheresAndBoxesMatchTheScalarFormAndTheCorners) {
  int kept = 0;
  for (int i = 0; i < 2000; ++i) {
    BasicCullingVolume sphere{};
    const Vector4 c = V(shapes.Uniform(-20, 80), shapes.Uniform(-60, 60), shapes.Uniform(-60, 60));
    sphere.sphere = V(c.x, c.y, c.z, shapes.Uniform(0.1f, 8));
    sphere.kind = zyn::kVolumeSphere;
    bool reference = true;
    for (uint32_t p = 0; p < frustum.planes.count; ++p) {
      const Plane& plane = frustum.Planes()[p];
      // Strictly greater, so a sphere that touches a plane from outside is kept.
      if (Dot(zyn::AsVector(plane), sphere.sphere) > plane.w + sphere.sphere.w) reference = false;
    }
    EXPECT_EQ(Frustum::IntersectsSphere(sphere, frustum), reference) << i;
    EXPECT_EQ(sphere.IntersectsFrustum(frustum), reference);

    BasicCullingVolume box{};
    Vector4 axes[3];
    shapes.HalfAxes(0.1f, 6, axes);
    box.box = {{axes[0], axes[1], axes[2]}, c};
    box.kind = zyn::kVolumeOrientedBox;
    bool boxReference = true;
    bool cornersApart = false;  // every corner clearly outside one plane
    for (uint32_t p = 0; p < frustum.planes.count; ++p) {
      const Plane& plane = frustum.Planes()[p];
      const Vector4& normal = zyn::AsVector(plane);
      const float centre = Dot(box.box.centre, normal);
      // The box's half-width along the normal is the sum of its axes' absolute projections, so
      // centre - radius is its innermost reach.
      const float radius = (std::abs(Dot(box.box.axes[0], normal)) + std::abs(Dot(box.box.axes[1], normal))) +
                           std::abs(Dot(box.box.axes[2], normal));
      if (centre - radius > plane.w) boxReference = false;
      bool allOut = true;
      for (int corner = 0; corner < 8; ++corner) {
        Vector4 q = c;
        for (int k = 0; k < 3; ++k) {
          // Bit k of corner picks the sign of axis k: corner 5, binary 101, is +axis 0, -axis 1,
          // +axis 2.
          const float sign = (corner >> k) & 1 ? 1.0f : -1.0f;
          q = V(q.x + sign * box.box.axes[k].x, q.y + sign * box.box.axes[k].y, q.z + sign * box.box.axes[k].z);
        }
        if (Dot(normal, q) - plane.w <= 1e-3f) allOut = false;
      }
      if (allOut) cornersApart = true;
    }
    EXPECT_EQ(Frustum::IntersectsOrientedBox(box, frustum), boxReference) << i;
    // Checks the reference itself: if every corner is clearly beyond one plane, the formula must
    // reject the box. The converse is not asserted.
    if (cornersApart) {
      EXPECT_FALSE(boxReference) << i;
    }
    kept += boxReference;
  }
  EXPECT_GT(kept, 100);  // the cases cover both answers
  EXPECT_LT(kept, 1900);
}

TEST_F(PlaneSetTest, TouchingSphereIsKeptAndEmptyAndUnboundedDispatch) {
  const Plane& far = frustum.Planes()[1];
  BasicCullingVolume sphere{};
  sphere.kind = zyn::kVolumeSphere;
  // Centre 2 beyond the far plane along its normal, radius 2: touching from outside.
  const Vector4 centre = V(2 + 62 * 1.0f, 3, 4);
  // The radius is computed from the plane rather than written as 2, so that it equals the distance
  // as closely as the arithmetic allows.
  sphere.sphere = V(centre.x, centre.y, centre.z, Dot(zyn::AsVector(far), centre) - far.w);
  EXPECT_TRUE(Frustum::IntersectsSphere(sphere, frustum));
  BasicCullingVolume other{};
  other.kind = zyn::kVolumeEmpty;
  EXPECT_FALSE(other.IntersectsFrustum(frustum));
  other.kind = zyn::kVolumeUnbounded;
  EXPECT_TRUE(other.IntersectsFrustum(frustum));
  other.kind = zyn::kVolumePreparedCone;
  // A prepared cone with no data filled in is expected to be kept.
  EXPECT_TRUE(other.IntersectsFrustum(frustum));
}

TEST(PlanesIntersectConeTest, ClipsByEveryPlaneButTheLast) {
  BasicCullingVolume cone{};
  cone.SetCone(V(0, 0, -10), V(0, 0, 10), 0.5f, 1.0f);
  // One plane: only the last-plane answer, which needs an end strictly inside.
  const Plane above[1] = {{0, 0, -1, 20}};  // keeps z >= -20 ... every point inside
  EXPECT_TRUE(zyn::PlanesIntersectCone(above, cone, 1));
  const Plane below[1] = {{0, 0, -1, -12}};  // inside only for z >= 12
  // The far end gives -10 < -12 + 1, which is false, and the near end gives 10 < -12 + 0.5, false
  // too.
  EXPECT_FALSE(zyn::PlanesIntersectCone(below, cone, 1));
  // Plane 0 keeps z <= 0 and cuts the segment there; plane 1 (last) keeps x <= -1.6:
  // the cut part's radius stays below 0.75 so it lies outside, though the uncut far end
  // (radius 1) would reach x = -1 ... and still not cross; a wider cap would.
  const Plane cut[2] = {{0, 0, 1, 0}, {1, 0, 0, -0.8f}};
  // Plane 0 gives ds = -10.5 and de = 9, so t = 9/19.5, about 0.46, and the far radius shrinks
  // from 1 to about 0.77. Plane 1 then asks 0 < -0.8 + 0.77, which fails.
  EXPECT_FALSE(zyn::PlanesIntersectCone(cut, cone, 2));
  const Plane uncut[2] = {{0, 0, 1, 20}, {1, 0, 0, -0.8f}};
  // Nothing is cut here, so the far radius stays 1 and 0 < -0.8 + 1 holds.
  EXPECT_TRUE(zyn::PlanesIntersectCone(uncut, cone, 2));
  const Plane away[2] = {{0, 0, 1, -11}, {1, 0, 0, 5}};  // both ends beyond plane 0
  // The distances are 0.5 and 20, so plane 0 alone rejects the cone, although plane 1 would have
  // kept it.
  EXPECT_FALSE(zyn::PlanesIntersectCone(away, cone, 2));
}

TEST_F(PlaneSetTest, ConesAnswerAsThePlainWalkForEveryPlaneCount) {
  // The camera's six planes, and the planes of polygon frusta of three and five sides
  // (five and seven planes), so the lanes' padding is crossed.
  std::vector<std::vector<Plane>> sets(1, std::vector<Plane>(frustum.Planes(), frustum.Planes() + 6));
  for (uint32_t k : {3u, 5u}) {
    std::vector<Vector4> polygon;
    for (uint32_t i = 0; i < k; ++i) {
      // The negated angle runs the points clockwise in x and y, the same winding as the polygons
      // given to SetFromPolygon in the frustum tests.
      const float a = -zyn::kTwoPi * i / k;
      polygon.push_back(V(30 * std::cos(a), 30 * std::sin(a), 40));
    }
    Frustum through;
    through.Init();
    through.allocator = &arena;
    through.SetFromPolygon(V(0, 0, 0), V(0, 0, 1), 2, 200, polygon.data(), k, 1);
    // Copies the planes out, because through is destroyed at the end of each pass.
    sets.emplace_back(through.Planes(), through.Planes() + through.planes.count);
  }
  for (const std::vector<Plane>& planes : sets) {
    int kept = 0;
    for (int i = 0; i < 1500; ++i) {
      const Vector4 start = V(shapes.Uniform(-80, 80), shapes.Uniform(-80, 80), shapes.Uniform(-60, 220));
      const Vector4 u = shapes.Unit();
      const float length = shapes.Uniform(1, 60);
      BasicCullingVolume cone{};
      // The radius ranges do not overlap, so the far end is the wider one in every sample, and the
      // length of at least 1 keeps the axis direction defined.
      cone.SetCone(start, V(start.x + length * u.x, start.y + length * u.y, start.z + length * u.z), shapes.Uniform(0.1f, 2),
                   shapes.Uniform(2.5f, 9));
      const bool answer = zyn::PlanesIntersectCone(planes.data(), cone, static_cast<uint32_t>(planes.size()));
      ASSERT_EQ(answer, ReferenceCone(planes.data(), static_cast<uint32_t>(planes.size()), cone.cone)) << planes.size() << " " << i;
      kept += answer;
    }
    EXPECT_GT(kept, 50) << planes.size();
    EXPECT_LT(kept, 1450) << planes.size();
  }
}

TEST_F(PlaneSetTest, CapsulesAnswerAsThePlainWalk) {
  const Plane* planes = frustum.Planes();
  for (int i = 0; i < 2000; ++i) {
    const Vector4 start = V(shapes.Uniform(-20, 80), shapes.Uniform(-60, 60), shapes.Uniform(-60, 60));
    const Vector4 u = shapes.Unit();
    BasicCullingVolume capsule{};
    capsule.capsule = {start, u, shapes.Uniform(0.1f, 4), shapes.Uniform(1, 40)};
    capsule.kind = zyn::kVolumeCapsule;
    const zyn::CapsuleShape& c = capsule.capsule;
    Vector4 s = c.p, e = V(c.p.x + c.length * c.u.x, c.p.y + c.length * c.u.y, c.p.z + c.length * c.u.z);
    bool reference = true, decided = false;
    // Visits planes 0 to 4 and leaves plane 5 for the final answer; the count is fixed to the
    // camera frustum's six planes.
    for (uint32_t p = 0; p + 1 < 6 && !decided; ++p) {
      // The radius is the same along a capsule, so it can be added to the plane's distance once
      // and clipping moves only the points.
      const float bound = planes[p].w + c.radius;
      const float ds = Dot(zyn::AsVector(planes[p]), s) - bound, de = Dot(zyn::AsVector(planes[p]), e) - bound;
      if (ds > 0) {
        if (de >= 0) {
          reference = false;
          decided = true;
        } else {
          const float t = ds / (ds - de);
          s = V(s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t, s.z + (e.z - s.z) * t, s.w + (e.w - s.w) * t);
        }
      } else if (de > 0) {
        const float t = de / (de - ds);
        e = V(e.x + (s.x - e.x) * t, e.y + (s.y - e.y) * t, e.z + (s.z - e.z) * t, e.w + (s.w - e.w) * t);
      }
    }
    if (!decided) {
      const float bound = planes[5].w + c.radius;
      reference = Dot(zyn::AsVector(planes[5]), s) < bound || Dot(zyn::AsVector(planes[5]), e) < bound;
    }
    ASSERT_EQ(Frustum::IntersectsCapsule(frustum, capsule), reference) << i;
  }
}

TEST_F(PlaneSetTest, ConesAndCapsulesKeepEveryVolumeWithAPointInside) {
  int kept = 0;
  for (int i = 0; i < 1500; ++i) {
    const Vector4 start = V(shapes.Uniform(-20, 80), shapes.Uniform(-60, 60), shapes.Uniform(-60, 60));
    const Vector4 u = shapes.Unit();
    const float length = shapes.Uniform(1, 30);
    // Adding at least 0.1 keeps r1 above r0.
    const float r0 = shapes.Uniform(0.1f, 2), r1 = r0 + shapes.Uniform(0.1f, 6);
    BasicCullingVolume cone{};
    cone.SetCone(start, V(start.x + length * u.x, start.y + length * u.y, start.z + length * u.z), r0, r1);
    BasicCullingVolume capsule{};
    capsule.capsule = {start, u, r0, length};
    capsule.kind = zyn::kVolumeCapsule;
    const bool coneKept = Frustum::IntersectsCone(frustum, cone);
    const bool capsuleKept = Frustum::IntersectsCapsule(frustum, capsule);
    kept += coneKept;
    bool coneInside = false, capsuleInside = false;
    for (int k = 0; k <= 32 && !(coneInside && capsuleInside); ++k) {
      const float t = length * k / 32.0f;
      const Vector4 axisPoint = V(start.x + t * u.x, start.y + t * u.y, start.z + t * u.z);
      // Samples 33 points of the axis, both ends included. The radii are left out, so a kept shape
      // with no sampled point inside is not an error; only the opposite case is checked.
      coneInside = coneInside || InsideAll(frustum, axisPoint);
      capsuleInside = capsuleInside || InsideAll(frustum, axisPoint);
    }
    if (coneInside) {
      // The radius is at least 0.1, so an axis point lying exactly on the last plane still passes
      // that plane's strict comparison.
      EXPECT_TRUE(coneKept) << i;
    }
    if (capsuleInside) {
      EXPECT_TRUE(capsuleKept) << i;
    }
  }
  EXPECT_GT(kept, 100);
  EXPECT_LT(kept, 1400);
}

}  // namespace
