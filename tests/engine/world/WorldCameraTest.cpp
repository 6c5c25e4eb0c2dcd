/*
 * Moves the world camera by a settings matrix and checks the position, transform and move count
 * that it keeps until a reset.
 */
#include "engine/world/WorldCamera.h"

#include <gtest/gtest.h>

namespace world_camera_test {

TEST(WorldCameraTest, MovesToTheSettingsTranslationAndCountsEachMoveUntilReset) {
  zyn::ResetWorldCamera();
  EXPECT_EQ(zyn::GetWorldCamera().moves, 0u);
  EXPECT_FLOAT_EQ(zyn::GetWorldCamera().position.x, 0.0f);
  EXPECT_FLOAT_EQ(zyn::GetWorldCamera().transform.m[1][1], 1.0f);

  zyn::Matrix camera;
  camera.SetIdentity();
  // The translation is in the fourth row, m[3][0] to m[3][2].
  camera.m[3][0] = 100.0f;
  camera.m[3][1] = -20.0f;
  camera.m[3][2] = 3.0f;
  camera.m[3][3] = 0.0f;  // a w the settings left unset: a position always has w = 1
  zyn::UpdateWorldCamera(camera);
  // The same matrix again: the count goes up per call, not per change of place, so it reaches 2.
  zyn::UpdateWorldCamera(camera);
  const zyn::WorldCameraState& state = zyn::GetWorldCamera();
  EXPECT_EQ(state.moves, 2u);
  EXPECT_FLOAT_EQ(state.position.x, 100.0f);
  EXPECT_FLOAT_EQ(state.position.y, -20.0f);
  EXPECT_FLOAT_EQ(state.position.z, 3.0f);
  EXPECT_FLOAT_EQ(state.position.w, 1.0f);
  EXPECT_FLOAT_EQ(state.transform.m[3][0], 100.0f);

  zyn::ResetWorldCamera();
  EXPECT_EQ(zyn::GetWorldCamera().moves, 0u);
  EXPECT_FLOAT_EQ(zyn::GetWorldCamera().position.x, 0.0f);
}

}  // namespace world_camera_test
