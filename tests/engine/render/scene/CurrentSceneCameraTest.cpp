#include "engine/render/scene/CurrentSceneCamera.h"

#include <gtest/gtest.h>

#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

// The camera is the current scene's, and the no-camera defaults hold before a device exists,
// between scenes and after the last one ended.
TEST(CurrentSceneCameraTest, IsTheCurrentScenesCameraElseTheNoCameraDefaults) {
  EXPECT_EQ(GetCurrentSceneCamera().nearDistance, SceneCamera::kNoCameraNear) << "no device";
  test::TestRenderDevice device;
  device.BeginFrame(test::TestRenderDevice::kFrameSeconds);
  EXPECT_EQ(GetCurrentSceneCamera().nearDistance, SceneCamera::kNoCameraNear) << "no scene";
  const SceneViewDesc view = test::PerspectiveView(2.5f, 400.0f);
  device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  const SceneCamera camera = GetCurrentSceneCamera();
  EXPECT_EQ(camera.nearDistance, 2.5f);
  EXPECT_EQ(camera.farDistance, 400.0f);
  EXPECT_EQ(camera.fieldOfView, view.fieldOfView);
  EXPECT_EQ(camera.aspect, view.aspect);
  device.EndScene();
  EXPECT_EQ(GetCurrentSceneCamera().nearDistance, SceneCamera::kNoCameraNear) << "the scene ended";
}

}  // namespace
}  // namespace zyn
