/*
 * Projects world points to the screen and back through a view with its camera at z = 5 looking
 * along +z. `ViewWith` builds that view around a given projection, first the identity for results
 * that can be worked out by hand and then a perspective matrix for a round trip.
 */
#include <gtest/gtest.h>

#include "engine/fx/FXView.h"

namespace zyn {
namespace {

FXView ViewWith(const Matrix& projection) {
  FXView v;
  v.nearDistance = 1.0f;
  v.fieldOfView = 0.8f;
  v.view.SetIdentity();
  v.camera.SetIdentity();
  v.camera.SetTranslation({0.0f, 0.0f, 5.0f, 0.0f});
  // The view matrix has to stay the inverse of the camera matrix, hence the opposite translation.
  v.view.SetTranslation({0.0f, 0.0f, -5.0f, 0.0f});
  v.projection = projection;
  return v;
}

TEST(FXViewProjectTest, APointGoesToTheScreenAndBackAndOneBehindTheCameraIsMarked) {
  Matrix identity;
  identity.SetIdentity();
  const FXView v = ViewWith(identity);
  float depth = 0.0f;
  // Depth is 15 - 5 = 10. The screen x is 2 / 10 halved, 0.1, and y is 4 / 10 halved with its sign
  // turned.
  const Vector4 s = v.Project({2.0f, 4.0f, 15.0f, 0.0f}, &depth, true);
  EXPECT_FLOAT_EQ(depth, 10.0f);
  EXPECT_FLOAT_EQ(s.x, 0.1f);
  EXPECT_FLOAT_EQ(s.y, -0.2f) << "screen y grows downwards";
  EXPECT_FLOAT_EQ(s.z, 10.0f);
  const Vector4 back = v.Unproject(s, true);
  EXPECT_NEAR(back.x, 2.0f, 1e-5f);
  EXPECT_NEAR(back.y, 4.0f, 1e-5f);
  EXPECT_NEAR(back.z, 15.0f, 1e-5f);
  // Depths of -1 and 0 can't be divided by, so both give the same marker.
  for (float z : {4.0f, 5.0f}) {  // behind the camera, and on its plane
    const Vector4 behind = v.Project({1.0f, 1.0f, z, 0.0f}, nullptr, true);
    EXPECT_EQ(behind.x, 0.0f);
    EXPECT_EQ(behind.z, -1.0f) << "minus the near distance at z " << z;
  }
}

TEST(FXViewProjectTest, AScreenPointBeforeTheNearPlaneOrWithoutAFieldOfViewUnprojectsToZero) {
  Matrix identity;
  identity.SetIdentity();
  FXView v = ViewWith(identity);
  // A depth of 0.5 lies before the near distance of 1.
  EXPECT_EQ(v.Unproject({0.1f, 0.1f, 0.5f, 1.0f}, false).z, 0.0f);
  v.fieldOfView = 0.0f;
  EXPECT_EQ(v.Unproject({0.1f, 0.1f, 5.0f, 1.0f}, false).z, 0.0f);
}

TEST(FXViewProjectTest, APerspectiveViewRoundTripsItsPoints) {
  Matrix perspective;
  BuildPerspectiveMatrix(&perspective, 0.8f, 1.5f, 1.0f, 1000.0f);
  const FXView v = ViewWith(perspective);
  const Vector4 s = v.Project({-3.0f, 2.0f, 40.0f, 0.0f}, nullptr, true);
  ASSERT_GT(s.z, 0.0f);
  const Vector4 back = v.Unproject(s, true);
  // The result may be homogeneous, so it is divided by w unless w is 0.
  const float w = back.w != 0.0f ? back.w : 1.0f;
  EXPECT_NEAR(back.x / w, -3.0f, 1e-3f);
  EXPECT_NEAR(back.y / w, 2.0f, 1e-3f);
  EXPECT_NEAR(back.z / w, 40.0f, 1e-3f);
}

}  // namespace
}  // namespace zyn
