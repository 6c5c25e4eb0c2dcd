/*
 * Builds frusta from a field of view, a box size, a camera, a projection matrix and a polygon, and
 * compares their planes and verts with hand-worked values or with a second frustum. Planes 0 and 1
 * are near and far, then comes one plane per side; verts are the near ring, then the far ring in
 * the same order. A point p is inside a plane when dot(n, p) - w <= 0, so normals face outward.
 * ExpectConvexAndOutward checks that convention on a finished volume without fixed numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/math/Scalar.h"
#include "engine/scene/culling/Frustum.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::Dot;
using culling_test::V;
using zyn::Frustum;
using zyn::Plane;
using zyn::Vector4;

class FrustumTest : public ::testing::Test {
 protected:
  // Init runs before the allocator is assigned, and both come before the first Set call; the other
  // frusta built in these tests follow the same order.
  FrustumTest() {
    frustum.Init();
    frustum.allocator = &arena;
  }
  void ExpectVert(uint32_t i, float x, float y, float z) {
    const Vector4& v = frustum.Verts()[i];
    EXPECT_NEAR(v.x, x, 1e-4f) << i;
    EXPECT_NEAR(v.y, y, 1e-4f) << i;
    EXPECT_NEAR(v.z, z, 1e-4f) << i;
  }
  void ExpectPlane(uint32_t i, float nx, float ny, float nz, float w) {
    const Plane& p = frustum.Planes()[i];
    EXPECT_NEAR(p.nx, nx, 1e-4f) << i;
    EXPECT_NEAR(p.ny, ny, 1e-4f) << i;
    EXPECT_NEAR(p.nz, nz, 1e-4f) << i;
    EXPECT_NEAR(p.w, w, 1e-3f) << i;
  }
  /// Every vert lies on or inside every plane, and the verts' mean strictly inside all.
  void ExpectConvexAndOutward() {
    Vector4 mean = V(0, 0, 0);
    const uint32_t n = frustum.verts.count;
    for (uint32_t i = 0; i < n; ++i) {
      mean = V(mean.x + frustum.Verts()[i].x / n, mean.y + frustum.Verts()[i].y / n, mean.z + frustum.Verts()[i].z / n);
    }
    for (uint32_t p = 0; p < frustum.planes.count; ++p) {
      const Plane& plane = frustum.Planes()[p];
      // The strict comparison fails for a flipped normal, and also for a volume without thickness,
      // whose mean lies on a plane.
      EXPECT_LT(Dot(zyn::AsVector(plane), mean) - plane.w, 0.0f) << p;
      for (uint32_t i = 0; i < n; ++i) {
        // Verts lie on their own planes, so the tolerance absorbs rounding there.
        EXPECT_LE(Dot(zyn::AsVector(plane), frustum.Verts()[i]) - plane.w, 1e-3f) << p << " " << i;
      }
    }
  }
  // Declared before frustum, so it is constructed first and destroyed last and the allocator
  // pointer stays valid for the frustum's whole life.
  culling_test::ArenaAllocator arena;
  Frustum frustum;
};

TEST_F(FrustumTest, PerspectiveRingsAndPlanes) {
  frustum.SetPerspective(zyn::kHalfPi, 1.0f, 1.0f, 10.0f);
  ASSERT_EQ(frustum.planes.count, 6u);
  ASSERT_EQ(frustum.verts.count, 8u);
  EXPECT_EQ(frustum.perspective, 1);
  const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (uint32_t i = 0; i < 4; ++i) {
    // The near half-size is tan(pi/4) * 1 = 1 and the far one is 10 times that, so the rings are
    // the same four signs scaled by 1 and 10.
    ExpectVert(i, signs[i][0], signs[i][1], 1);
    ExpectVert(i + 4, 10 * signs[i][0], 10 * signs[i][1], 10);
  }
  ExpectPlane(0, 0, 0, -1, -1);
  ExpectPlane(1, 0, 0, 1, 10);
  const float s = std::sqrt(0.5f);
  ExpectPlane(2, -s, 0, -s, 0);  // the side planes face -x, -y, +x, +y
  ExpectPlane(3, 0, -s, -s, 0);
  ExpectPlane(4, s, 0, -s, 0);
  ExpectPlane(5, 0, s, -s, 0);
  ExpectConvexAndOutward();
}

TEST_F(FrustumTest, OrthographicSidesAreAxisPlanes) {
  frustum.SetOrthographic(4.0f, 2.0f, 1.0f, 5.0f);
  EXPECT_EQ(frustum.perspective, 0);
  EXPECT_EQ(frustum.eye.z, 1.0f);
  ExpectVert(0, -2, -1, 1);
  ExpectVert(6, 2, 1, 5);
  // A width of 4 gives x >= -2, written with an outward normal as -x <= 2; the height of 2 gives w
  // = 1 in the same way.
  ExpectPlane(2, -1, 0, 0, 2);
  ExpectPlane(3, 0, -1, 0, 1);
  ExpectPlane(4, 1, 0, 0, 2);
  ExpectPlane(5, 0, 1, 0, 1);
  ExpectConvexAndOutward();
}

TEST_F(FrustumTest, MirrorKeepsTheOrderAndRotationReversesIt) {
  frustum.SetPerspective(1.0f, 1.5f, 1.0f, 20.0f);
  Frustum original = frustum;
  culling_test::ArenaAllocator otherArena;
  original.allocator = &otherArena;
  // Gives original its own planes and verts in the second arena, so it still holds the
  // untransformed values once frustum has been changed.
  original.planes.CopyRange16({&otherArena, 1}, 0, 6);
  original.verts.CopyRange16({&otherArena, 2}, 0, 8);

  zyn::Matrix mirror;
  mirror.SetRows({-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
  frustum.Transform(mirror);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(frustum.Verts()[i].x, -original.Verts()[i].x);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(frustum.Planes()[i].nx, -original.Planes()[i].nx);

  frustum.SetPerspective(1.0f, 1.5f, 1.0f, 20.0f);
  zyn::Matrix turn;  // a quarter turn about y, moved
  // Points are row vectors, so (x, y, z) becomes (z + 5, y + 6, -x + 7), which is what the checks
  // below spell out.
  turn.SetRows({0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {5, 6, 7, 1});
  frustum.Transform(turn);
  // Each ring is reversed in itself: new vert 0 is old vert 3, and the far ring stays in slots 4
  // to 7.
  const uint32_t reversedVert[8] = {3, 2, 1, 0, 7, 6, 5, 4};
  for (uint32_t i = 0; i < 8; ++i) {
    const Vector4& o = original.Verts()[reversedVert[i]];
    EXPECT_FLOAT_EQ(frustum.Verts()[i].x, o.z + 5);
    EXPECT_FLOAT_EQ(frustum.Verts()[i].z, -o.x + 7);
  }
  // The side planes follow the reversed ring. Plane 2 touches verts 3 and 0, which still close the
  // ring, so it stays; plane 3 touches verts 0 and 1, now old 3 and 2, which old plane 5 touched.
  const uint32_t reversedPlane[6] = {0, 1, 2, 5, 4, 3};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(frustum.Planes()[i].nx, original.Planes()[reversedPlane[i]].nz);
  EXPECT_FLOAT_EQ(frustum.eye.x, 5.0f);
  ExpectConvexAndOutward();
}

TEST_F(FrustumTest, CameraAndProjectionBuildTheSameVolume) {
  zyn::FrustumCamera camera{2.0f, 50.0f, 1.2f, 1.6f, 0.0f, 0.0f, {}};
  camera.camera.SetRows({1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {3, 4, 5, 1});  // a mirrored frame
  frustum.SetFromCamera(camera);
  Frustum fromProjection;
  fromProjection.Init();
  culling_test::ArenaAllocator otherArena;
  fromProjection.allocator = &otherArena;
  zyn::Matrix projection;
  zyn::BuildPerspectiveMatrix(&projection, 1.2f, 1.6f, 2.0f, 50.0f);
  // The window from -1 to 1 in both axes covers the whole projection, so the verts must match
  // those from the camera's angles.
  fromProjection.SetFromProjection(2.0f, 50.0f, -1, -1, 1, 1, projection, camera.camera);
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(fromProjection.Verts()[i].x, frustum.Verts()[i].x, 2e-3f) << i;
    EXPECT_NEAR(fromProjection.Verts()[i].y, frustum.Verts()[i].y, 2e-3f) << i;
    EXPECT_NEAR(fromProjection.Verts()[i].z, frustum.Verts()[i].z, 2e-3f) << i;
  }
  for (uint32_t i = 0; i < 6; ++i) EXPECT_NEAR(fromProjection.Planes()[i].w, frustum.Planes()[i].w, 2e-3f) << i;
  ExpectConvexAndOutward();

  // A zero field of view selects the parallel form, which takes its size from width and height.
  camera.fieldOfView = 0.0f;
  camera.width = 8.0f;
  camera.height = 4.0f;
  frustum.SetFromCamera(camera);
  EXPECT_EQ(frustum.perspective, 0);
  EXPECT_FLOAT_EQ(frustum.eye.x, 3.0f);  // one unit along the view from the origin
  EXPECT_FLOAT_EQ(frustum.eye.y, 3.0f);
  ExpectConvexAndOutward();
}

TEST_F(FrustumTest, PolygonFrustaPerspectiveAndParallel) {
  const Vector4 triangle[3] = {V(-1, -1, 4), V(-1, 2, 4), V(2, -1, 4)};
  frustum.SetFromPolygon(V(0, 0, 0), V(0, 0, 1), 2.0f, 8.0f, triangle, 3, 1);
  EXPECT_EQ(frustum.planes.count, 5u);
  EXPECT_EQ(frustum.verts.count, 6u);
  // The near distance is half the polygon's depth of 4, so (-1, -1, 4) scales by 2/4; the far ring
  // scales by 8/4, taking (2, -1, 4) to (4, -2, 8).
  ExpectVert(0, -0.5f, -0.5f, 2);
  ExpectVert(5, 4, -2, 8);
  ExpectConvexAndOutward();

  // Depths count from the origin at z = 1, so the far ring falls on the polygon's own plane and
  // the volume has no thickness; the strict mean check does not apply to it.
  frustum.SetFromPolygon(V(0, 0, 1), V(0, 0, 1), 0.0f, 3.0f, triangle, 3, 0);
  EXPECT_EQ(frustum.perspective, 0);
  ExpectVert(0, -1, -1, 4);  // the polygon itself
  ExpectVert(4, -1, 2, 4);   // pushed to z = 1 + 3
  const Vector4 square[4] = {V(-1, -1, 0), V(-1, 1, 0), V(1, 1, 0), V(1, -1, 0)};
  frustum.SetFromPolygon(V(0, 0, -10), V(0, 0, 1), 0.0f, 20.0f, square, 4, 0);
  ExpectVert(6, 1, 1, 10);
  ExpectConvexAndOutward();
}

TEST_F(FrustumTest, TranslateAndProjectVerts) {
  frustum.SetOrthographic(2.0f, 2.0f, 0.0f, 4.0f);
  frustum.Translate(V(10, 0, 0));
  // Translate moves planes and verts but is expected to leave the eye where it was.
  EXPECT_EQ(frustum.eye.x, 0.0f);
  ExpectPlane(4, 1, 0, 0, 11);
  float lo, hi;
  frustum.ProjectVerts(&lo, &hi, V(1, 0, 0));
  EXPECT_FLOAT_EQ(lo, 9.0f);
  EXPECT_FLOAT_EQ(hi, 11.0f);
  // Equal near and far distances must still give a valid interval, here the single value 3.
  frustum.SetOrthographic(2.0f, 2.0f, 3.0f, 3.0f);
  frustum.ProjectVerts(&lo, &hi, V(0, 0, 1));
  EXPECT_EQ(lo, 3.0f);
  EXPECT_EQ(hi, 3.0f);
}

}  // namespace
