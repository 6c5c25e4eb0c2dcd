// The projections of shadow maps: the sphere around a cascade's slice, the texel snapping
// of its orthographic box, and a local light's window narrowed to its receivers.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/lights/ShadowFitting.h"

namespace zyn {
namespace {

// The camera is the identity, so view space and world space coincide. With equal scales the
// frustum's corner at depth d lies at (d / scale, d / scale, d), which the tests below use to
// place corners by hand.
CascadeView ViewAlongZ(float scale) {
  CascadeView view{};
  view.camera.SetIdentity();
  view.projectionX = scale;
  view.projectionY = scale;
  // Ascending depths: slice i runs from splits[i] to splits[i + 1], so slice 0 covers 1 to 10 and
  // slice 3 covers 100 to 400.
  const float splits[kCascadeSplits] = {1.0f, 10.0f, 40.0f, 100.0f, 400.0f};
  for (uint32_t i = 0; i < kCascadeSplits; ++i) view.splits[i] = splits[i];
  view.count = 4;
  return view;
}

float DistanceTo(const Vector4& a, float x, float y, float z) {
  return std::sqrt((a.x - x) * (a.x - x) + (a.y - y) * (a.y - y) + (a.z - z) * (a.z - z));
}

// Row vector times matrix, with the translation in row 3. The result is not divided by w; a caller
// with a perspective matrix has to do that itself.
Vector4 Project(const Vector4& p, const Matrix& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + p.w * m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + p.w * m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + p.w * m.m[3][2],
          p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + p.w * m.m[3][3]};
}

TEST(ShadowFittingTest, TheNearestCascadesSphereIsAsFarFromItsNearCornersAsFromItsFarOnes) {
  struct Case {
    float scale;
    bool clamped;
  };
  // A wide view puts the centre past the far split: it stays there and reaches the near corners.
  for (const Case& c : {Case{4.0f, false}, Case{2.0f, false}, Case{1.0f, true}}) {
    const CascadeView view = ViewAlongZ(c.scale);
    const CascadeSphere sphere = FitCascadeSphere(view, 0);
    const float n = view.splits[0], f = view.splits[1];
    // A corner at depth d is d * sqrt(k) from the eye. Setting the distances to the near and far
    // corners equal gives a centre at (f * f - n * n) * k / (2 * (f - n)). With n = 1 and f = 10,
    // scale 4 gives 6.1875 and scale 2 gives 8.25; scale 1 gives 16.5, which is cut to 10.
    const float k = 1.0f + 2.0f / (c.scale * c.scale);
    const float expected = std::min((f * f - n * n) * k / (2.0f * (f - n)), f);
    EXPECT_FLOAT_EQ(sphere.centre.z, expected) << c.scale;
    EXPECT_EQ(sphere.centre.x, 0.0f);
    const float toNear = DistanceTo(sphere.centre, n / c.scale, n / c.scale, n);
    const float toFar = DistanceTo(sphere.centre, f / c.scale, f / c.scale, f);
    // A clamped centre is no longer equidistant: at scale 1 the near corner is about 9.1 away and
    // the far one about 14.1, so the radius has to be the larger.
    if (!c.clamped) {
      EXPECT_NEAR(toNear, toFar, 1e-3f * toFar) << c.scale;
    }
    EXPECT_NEAR(sphere.radius, std::max(toNear, toFar), 1e-3f * sphere.radius) << c.scale;
    // Exact comparison is sound here, because std::min returns f itself when it clamps. It keeps
    // the case table honest about which scales clamp.
    EXPECT_EQ(c.clamped, expected == f) << c.scale;
  }
}

TEST(ShadowFittingTest, FartherCascadesHoldTheirWidenedSlice) {
  const CascadeView view = ViewAlongZ(1.0f);
  for (uint32_t slice = 1; slice < kMaxCascadeSlices; ++slice) {
    const CascadeSphere sphere = FitCascadeSphere(view, slice);
    const float n = CascadeSliceNear(view, slice), f = view.splits[slice + 1];
    EXPECT_LT(n, view.splits[slice]) << "reaches back towards the viewer";
    // At scale 1 the corner at depth d is (d, d, d). Both ends must be inside, the near one
    // measured from the widened start and not from the split.
    for (const float d : {n, f}) {
      EXPECT_LE(DistanceTo(sphere.centre, d, d, d), sphere.radius * (1.0f + 1e-5f)) << slice << " at " << d;
    }
  }
}

TEST(ShadowFittingTest, TheBoxAroundASphereSnapsItsCentreToWholeTexelsAndHoldsTheSphere) {
  const Vector4 right{1.0f, 0.0f, 0.0f, 0.0f}, up{0.0f, 1.0f, 0.0f, 0.0f}, down{0.0f, 0.0f, 1.0f, 0.0f};
  constexpr uint32_t kTexels = 1024;
  const CascadeSphere sphere{{10.3f, -7.77f, 5.0f, 1.0f}, 64.0f};
  const CascadeProjection box = CascadeOrthographic(sphere, right, up, down, kTexels, 100.0f);
  // The box spans the sphere's diameter, so a texel is 128 / 1024 = 0.125. The centre's 10.3 is
  // 82.4 texels, which snaps down to 82, or 10.25; -7.77 is -62.16 texels and goes down to -63, or
  // -7.875.
  const float texel = 2.0f * sphere.radius / kTexels;
  EXPECT_FLOAT_EQ(box.snappedRight / texel, std::floor(box.snappedRight / texel));
  EXPECT_FLOAT_EQ(box.snappedUp / texel, std::floor(box.snappedUp / texel));
  EXPECT_LE(box.snappedRight, sphere.centre.x);
  EXPECT_GT(box.snappedRight, sphere.centre.x - texel);
  // Moving the sphere by less than a texel keeps the same box.
  const CascadeSphere nudged{{10.3f + texel * 0.01f, -7.77f, 5.0f, 1.0f}, 64.0f};
  // The nudge of 0.00125 leaves the centre at 82.41 texels, still snapped to 82. Without this
  // stability shadow edges would crawl as the camera moves.
  const CascadeProjection same = CascadeOrthographic(nudged, right, up, down, kTexels, 100.0f);
  EXPECT_EQ(same.snappedRight, box.snappedRight);
  Matrix viewProjection;
  MatrixMultiply(&viewProjection, box.projection, box.view);
  const Vector4 centre = Project(sphere.centre, viewProjection);
  // Clip space is 2 wide, so 2 / kTexels is one texel, the most that snapping can shift the
  // centre.
  EXPECT_NEAR(centre.x, 0.0f, 2.0f / kTexels);
  EXPECT_GT(centre.z, 0.0f);
  EXPECT_LT(centre.z, 1.0f);
  // The point sits at 0.99 of the radius because the snap may push the sphere's rim past the box
  // by up to a texel, here 1/512 of the radius.
  const Vector4 edge = Project({sphere.centre.x + sphere.radius * 0.99f, sphere.centre.y, sphere.centre.z, 1.0f},
                               viewProjection);
  EXPECT_LE(edge.x, 1.0f);
}

TEST(ShadowFittingTest, ALocalLightsWindowNarrowsToItsClampedReceiversAndStaysWithoutThem) {
  struct Case {
    Vector4 min, max;
    bool narrowed;
    float left, right;  // where the window's x edges land in clip space
  };
  const Case cases[] = {
      {{-0.5f, -0.25f, 1, 0}, {0.5f, 0.75f, 1, 0}, true, -1.0f, 1.0f},
      {{-3.0f, -3.0f, 1, 0}, {0.0f, 3.0f, 1, 0}, true, -1.0f, 1.0f},  // clamped to [-1, 1]
      {{3.4e38f, 3.4e38f, 1, 0}, {-3.4e38f, -3.4e38f, 1, 0}, false, 0, 0},  // no receiver
      {{0.2f, -1.0f, 1, 0}, {0.2f, 1.0f, 1, 0}, false, 0, 0},  // no width
  };
  for (const Case& c : cases) {
    Matrix projection;
    projection.SetIdentity();
    // These two entries make w equal the point's z, so the bounds passed in are compared with x /
    // z and y / z.
    projection.m[2][3] = 1.0f;  // w = z, as a perspective
    projection.m[3][3] = 0.0f;
    const Matrix before = projection;
    ASSERT_EQ(NarrowProjectionWindow(&projection, c.min, c.max), c.narrowed);
    // A refused window must leave the matrix exactly as it was, so a caller can go on with the
    // full projection.
    if (!c.narrowed) {
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(projection.m[r][k], before.m[r][k]);
      continue;
    }
    // A point at depth 2 with x = 2 * x0 divides to x0 before narrowing and must land on -1 after
    // it. In the second case x0 is -1 and x1 is 0: the points -2 and 0 go to -1 and 1.
    const float x0 = std::max(c.min.x, -1.0f), x1 = std::min(c.max.x, 1.0f);
    const Vector4 left = Project({x0 * 2.0f, 0.0f, 2.0f, 1.0f}, projection);
    const Vector4 right = Project({x1 * 2.0f, 0.0f, 2.0f, 1.0f}, projection);
    EXPECT_NEAR(left.x / left.w, c.left, 1e-5f);
    EXPECT_NEAR(right.x / right.w, c.right, 1e-5f);
  }
}

}  // namespace
}  // namespace zyn
