/*
 * Checks the projection of world points to the screen. A ScreenProjection is the caller's scratch:
 * its temporary matrix takes the point to view space, and its projection is taken from the current
 * scene, or kept from before when no scene is open. The result is in 0 to 1 or in screen units,
 * with the view depth in z.
 */
#include "engine/render/scene/ScreenProjection.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

// A frame open on the test back end; scenes begun in it project with a 90-degree view.
class ScreenProjectionTest : public testing::Test {
 protected:
  ScreenProjectionTest() { device_.BeginFrame(test::TestRenderDevice::kFrameSeconds); }

  static Matrix Perspective() {
    Matrix m;
    BuildPerspectiveMatrix(&m, kHalfPi, 1.0f, 1.0f, 100.0f);
    return m;
  }
  void BeginPerspectiveScene() { device_.BeginScene(&view_, nullptr, nullptr, 0, 0, 0); }

  test::TestRenderDevice device_;
  const SceneViewDesc view_ = test::PerspectiveView(1.0f, 100.0f);
};

TEST_F(ScreenProjectionTest, APointAheadProjectsToTheScreenCentre) {
  BeginPerspectiveScene();
  ScreenProjection scratch;
  Matrix view;
  view.BuildTranslation(Vector3{0, 0, 5, 0});  // the camera sits 5 units behind the world origin
  scratch.SetTempMatrix(view);
  Vector3 out{-1, -1, -1, -1};
  ProjectToScreen(&scratch, Vector3{0, 0, 5, 0}, &out, true);
  EXPECT_FLOAT_EQ(out.x, 0.5f);
  EXPECT_FLOAT_EQ(out.y, 0.5f);
  EXPECT_FLOAT_EQ(out.z, 10.0f);
  ProjectToScreen(&scratch, Vector3{0, 0, 5, 0}, &out, false);
  // The other form measures in a 512 by 448 screen, whose centre is (256, 224).
  EXPECT_FLOAT_EQ(out.x, 256.0f);
  EXPECT_FLOAT_EQ(out.y, 224.0f);
  // On the edge of the 90-degree view: x = depth.
  ProjectToScreen(&scratch, Vector3{10, -10, 5, 0}, &out, true);
  // Each coordinate is 0.5 + 0.5 * position / depth, so 10 / 10 gives 1 and -10 / 10 gives 0.
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  EXPECT_FLOAT_EQ(out.y, 0.0f);
  EXPECT_EQ(scratch.TransformPointByTempMatrix(Vector3{1, 2, 3, 9}).z, 8.0f);
}

TEST_F(ScreenProjectionTest, WithoutASceneTheLastProjectionIsKept) {
  BeginPerspectiveScene();
  ScreenProjection scratch;
  Vector3 out{};
  ProjectToScreen(&scratch, Vector3{0, 0, 4, 0}, &out, true);
  device_.EndScene();
  ProjectToScreen(&scratch, Vector3{2, 0, 4, 0}, &out, true);
  // 0.5 + 0.5 * 2 / 4 = 0.75.
  EXPECT_FLOAT_EQ(out.x, 0.75f);  // still the scene's perspective

  ScreenProjection fresh;
  Matrix wide = Perspective();
  wide.m[0][0] = 0.5f;
  EXPECT_EQ(fresh.SetTempMatrix2(wide), &fresh.projection);
  ProjectToScreen(&fresh, Vector3{2, 0, 4, 0}, &out, true);
  // The halved x scale gives 0.5 + 0.5 * 0.5 * 2 / 4 = 0.625.
  EXPECT_FLOAT_EQ(out.x, 0.625f);
}

TEST_F(ScreenProjectionTest, APointInTheEyePlaneLeavesXAndY) {
  BeginPerspectiveScene();
  ScreenProjection scratch;
  Vector3 out{7, 8, 9, 0};
  // With w at 0 there is nothing to divide by, so x and y keep the caller's values while z still
  // receives the depth.
  ProjectToScreen(&scratch, Vector3{3, 3, 0, 0}, &out, true);  // w = view depth = 0
  EXPECT_EQ(out.x, 7.0f);
  EXPECT_EQ(out.y, 8.0f);
  EXPECT_EQ(out.z, 0.0f);
}

TEST_F(ScreenProjectionTest, JobsProjectWithTheirOwnScratch) {
  BeginPerspectiveScene();
  std::vector<std::thread> workers;
  // The vector has its full size before the threads start, and each thread writes its own element,
  // so joining them is all the synchronisation the results need.
  std::vector<float> results(4);
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([w, &results] {
      ScreenProjection scratch;
      Matrix view;
      view.BuildTranslation(Vector3{static_cast<float>(w), 0, 0, 0});
      scratch.SetTempMatrix(view);
      Vector3 out{};
      for (int i = 0; i < 1000; ++i) ProjectToScreen(&scratch, Vector3{0, 0, 4, 0}, &out, true);
      results[w] = out.x;
    });
  }
  for (std::thread& t : workers) t.join();
  // Worker w moves the point w units sideways at depth 4, which gives 0.5 + 0.5 * w / 4.
  for (int w = 0; w < 4; ++w) EXPECT_FLOAT_EQ(results[w], 0.5f + w / 8.0f);
}

}  // namespace
}  // namespace zyn
