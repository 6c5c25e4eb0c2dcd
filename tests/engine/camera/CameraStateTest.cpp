/*
 * Checks the camera state as a pose with derived data: position, orientation and field of view go
 * in, and Finalize turns them into matrices and frustum planes and clears the dirty flag. The
 * tests then read that derived data through visibility, projection, blending and origin shifts. A
 * pose written by hand must be finalized before such reads, whereas Blend and ShiftOrigin are
 * expected to leave usable matrices themselves. Only the frustum test installs its own render
 * services, for as long as its scope lasts.
 */
#include "engine/camera/CameraState.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/CameraHostServices.h"
#include "engine/core/math/Scalar.h"

namespace zyn {
namespace camera_state_test {

constexpr float kTolerance = 1e-5f;

// Render views with a near plane of 2 and a square aspect ratio.
class SquareViews final : public CameraRenderServices {
 public:
  float GetNearPlane(int32_t) override { return 2.0f; }
  float GetAspectRatio(int32_t) override { return 1.0f; }
  float GetFarPlane(int32_t) override { return 500.0f; }
  void StopViewShakes(uint32_t) override {}
  bool GetSceneNearDistance(float*) override { return false; }
};

void ExpectMatrixNear(const Matrix& a, const Matrix& b) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], kTolerance) << r << "," << c;
  }
}

// A camera at `position` turned by `yaw` about Z (looking along +Y at yaw 0).
CameraState Camera(const Vector3& position, float yaw) {
  CameraState state;
  state.position = position;
  state.orientation = Quaternion::FromAxisAngle({0, 0, 1, 0}, yaw);
  // Rebuilds the matrices from the two fields just written; without it the projections would still
  // use the default pose.
  state.Finalize(nullptr);
  return state;
}

TEST(CameraStateTest, TheDefaultStateLooksAlongYWithFiftyFiveDegreesAtSixteenToNine) {
  const CameraState state;
  EXPECT_FLOAT_EQ(state.fieldOfView, 55.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(state.aspectRatio, 16.0f / 9.0f);
  // A new state counts as dirty although its matrices already fit its pose, as the comparison
  // below shows.
  EXPECT_EQ(state.dirty, 1);
  EXPECT_EQ(state.depthOfField.targetDistance, 400.0f);
  EXPECT_EQ(state.depthOfField.enable, 0.0f);
  EXPECT_EQ(state.overrideVector.x, 0.5f);
  EXPECT_EQ(state.overrideVector.y, 1.0f);
  EXPECT_EQ(state.pointOverride.screenPoint.x, 0.5f);
  EXPECT_EQ(state.pointOverride.valueB, 1.0f);
  // Finalizing the default pose rebuilds exactly the default matrices.
  CameraState finalized = state;
  finalized.Finalize(nullptr);
  ExpectMatrixNear(finalized.transform, state.transform);
  ExpectMatrixNear(finalized.viewTransform, state.viewTransform);
  EXPECT_EQ(finalized.dirty, 0);
}

TEST(CameraStateTest, FrustumPlanesBoundTheViewAndTheNearPlaneComesFromViewZero) {
  SquareViews views;
  // The services must be in place before Finalize, which is where the near distance of 2 enters
  // the planes. They are declared first and so outlive this registration.
  ScopedService<CameraRenderServices> use(CameraRenderServicesSlot(), views);
  CameraState state;
  state.aspectRatio = 1.0f;
  // With a square aspect the view reaches as far sideways and upward as it is deep: at depth 20 it
  // extends 20 units each way.
  state.fieldOfView = kHalfPi;  // 45 degrees either side
  state.position = {10, 0, 0, 0};
  state.Finalize(nullptr);
  EXPECT_FLOAT_EQ(state.frustumPlanes[0].w, -2.0f);
  const float s = 1.0f / std::sqrt(2.0f);
  EXPECT_NEAR(state.frustumPlanes[1].x, s, kTolerance);
  EXPECT_NEAR(state.frustumPlanes[1].z, -s, kTolerance);
  EXPECT_NEAR(state.frustumPlanes[4].y, -s, kTolerance);
  // The camera stands at x = 10 and looks along +Y. The sphere at (40, 20) is 30 to the right at
  // depth 20, hence (30 - 20) / sqrt(2), about 7.07, outside the side plane: radius 1 misses and
  // radius 8 reaches in. At y = 0.5, radius 2 reaches depth 2.5, past the near plane at 2, but
  // radius 0.2 only 0.7.
  struct Case {
    Vector3 centre;
    float radius;
    bool visible;
  } cases[] = {
      {{10, 20, 0, 0}, 1.0f, true},    // straight ahead
      {{10, -20, 0, 0}, 1.0f, false},  // behind
      {{10, 0.5f, 0, 0}, 2.0f, true},  // reaches past the near plane
      {{10, 0.5f, 0, 0}, 0.2f, false}, // nearer than the near plane
      {{40, 20, 0, 0}, 1.0f, false},   // far out to the right
      {{40, 20, 0, 0}, 8.0f, true},    // big enough to reach in
      {{10, 20, 19, 0}, 1.0f, true},   // just under the top plane
      {{10, 20, 25, 0}, 1.0f, false},
  };
  for (const Case& c : cases) {
    float depth = -1.0f;
    EXPECT_EQ(state.IsSphereVisible(state.frustumPlanes, c.centre, c.radius, &depth), c.visible)
        << c.centre.x << " " << c.centre.y << " " << c.centre.z << " r " << c.radius;
    if (c.visible) {
      // The depth is that of the sphere's nearest point and is not clamped: the sphere at y = 0.5
      // with radius 2 gives -1.5. It is checked for visible spheres only.
      EXPECT_NEAR(depth, c.centre.y - c.radius, 1e-4f);
    }
  }
}

TEST(CameraStateTest, ScreenAndWorldPointsConvertBothWaysAndPointsBehindAreRefused) {
  // A moved and turned camera, so that a mistake in either conversion cannot hide behind an
  // identity pose.
  CameraState state = Camera({1, 2, 3, 0}, 0.5f);
  const Vector3 world = state.ScreenToWorld(0.25f, -0.5f, 40.0f);
  Vector3 screen = {9, 9, 9, 9};
  ASSERT_TRUE(state.WorldToScreen(world, &screen));
  EXPECT_NEAR(screen.x, 0.25f, 1e-4f);
  EXPECT_NEAR(screen.y, -0.5f, 1e-4f);
  EXPECT_NEAR(screen.z, 40.0f, 1e-3f);
  // The point straight ahead at depth 40, mirrored through the camera, is behind it.
  const Vector3 ahead = state.ScreenToWorld(0.0f, 0.0f, 40.0f);
  // Reflecting through the position, 2 * position - ahead, turns depth 40 into -40.
  const Vector3 behind = {2 * state.position.x - ahead.x, 2 * state.position.y - ahead.y,
                          2 * state.position.z - ahead.z, 0};
  screen = {9, 9, 9, 9};
  EXPECT_FALSE(state.WorldToScreen(behind, &screen));
  // A refused point leaves the output as it was, which the nines make visible.
  EXPECT_EQ(screen.x, 9.0f);
  EXPECT_FALSE(state.ViewToScreen({0, 0, 0.05f, 0}, &screen));  // nearer than the least near plane
}

TEST(CameraStateTest, BlendWeighsEveryValueAndTakesTheFocusFromTheHeavierSide) {
  CameraState a = Camera({0, 0, 0, 0}, 0.0f);
  CameraState b = Camera({10, 20, 30, 0}, 1.0f);
  a.fieldOfView = 1.0f;
  b.fieldOfView = 0.5f;
  a.heading = 0.0f;
  b.heading = 2.0f;
  a.depthOfField = DepthOfFieldParams::MakeForDistance(100, 0, 0, 0, 0, 0, 0, 1.0f);
  a.depthOfField.instance = {1, 11};
  b.depthOfField = DepthOfFieldParams::MakeForDistance(200, 0, 0, 0, 0, 0, 0, 0.0f);
  b.depthOfField.instance = {2, 22};
  b.overrideVector = {1.5f, 0.0f, 4.0f, 1.0f};
  struct Case {
    // At equal weights the focus stays with the first state; the second takes over only when it is
    // heavier.
    float weightB;
    InstanceHandle focus;
  } cases[] = {{0.25f, {1, 11}}, {0.5f, {1, 11}}, {0.75f, {2, 22}}};
  for (const Case& c : cases) {
    CameraState out;
    // The weights add up to 1. For a weightB of 0.25 the results are y = 5, field of view 0.875,
    // heading 0.5 and target distance 125.
    CameraState::Blend(&out, a, b, 1.0f - c.weightB, c.weightB);
    EXPECT_NEAR(out.position.y, 20.0f * c.weightB, kTolerance);
    EXPECT_NEAR(out.fieldOfView, 1.0f - 0.5f * c.weightB, kTolerance);
    EXPECT_NEAR(out.heading, 2.0f * c.weightB, kTolerance);
    EXPECT_NEAR(out.depthOfField.targetDistance, 100.0f + 100.0f * c.weightB, 1e-3f);
    EXPECT_EQ(out.depthOfField.instance, c.focus) << c.weightB;
    EXPECT_NEAR(out.overrideVector.x, 0.5f + c.weightB, kTolerance);
    EXPECT_NEAR(out.overrideVector.w, c.weightB, kTolerance);
    Euler angles;
    out.GetEulerAngles(&angles);
    // The yaw must grow evenly with the weight. Mixing the quaternions linearly and normalizing
    // would give about 0.246 instead of 0.25, outside the tolerance.
    EXPECT_NEAR(angles.z, c.weightB, 1e-4f);
    // Blend has to refresh the matrices as well, so its result is usable without a further
    // Finalize.
    EXPECT_NEAR(out.transform.m[3][2], out.position.z, kTolerance);
    EXPECT_EQ(out.dirty, 0);
  }
  // The output may be one of the inputs.
  CameraState::Blend(&a, a, b, 0.0f, 1.0f);
  EXPECT_NEAR(a.position.z, 30.0f, kTolerance);
}

TEST(CameraStateTest, AnOriginShiftMovesThePositionAndBothMatrices) {
  CameraState state = Camera({5, 5, 5, 0}, 0.3f);
  const Vector3 probe = {7, 12, 4, 0};
  Vector3 before;
  ASSERT_TRUE(state.WorldToScreen(probe, &before));
  state.ShiftOrigin({100, -50, 10, 0});
  EXPECT_FLOAT_EQ(state.position.x, 105.0f);
  EXPECT_FLOAT_EQ(state.transform.m[3][1], -45.0f);
  Vector3 after;
  // The probe is moved by the same shift, (7 + 100, 12 - 50, 4 + 10), so camera and point keep
  // their relative position and the screen point must not change. This fails if only the position
  // or only one matrix is shifted.
  ASSERT_TRUE(state.WorldToScreen({107, -38, 14, 0}, &after));
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.y, before.y, 1e-4f);
}

}  // namespace camera_state_test
}  // namespace zyn
