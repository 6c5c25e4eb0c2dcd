// The drawing scene's depth conversions and the scope that keeps its textures in the
// device's render states.

#include <gtest/gtest.h>

#include "engine/core/math/Matrix.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/scene/DrawingSceneStates.h"
#include "engine/render/scene/SceneProjections.h"

namespace zyn {
namespace {

// x, y and depth are already divided by w. The undivided w is kept because it is the value the
// depth conversion must give back.
struct ClipPoint {
  float x, y, depth, w;
};

// A view-space point through the projection, row vectors.
ClipPoint Project(const Matrix& p, float x, float y, float z) {
  const float cx = x * p.m[0][0] + y * p.m[1][0] + z * p.m[2][0] + p.m[3][0];
  const float cy = x * p.m[0][1] + y * p.m[1][1] + z * p.m[2][1] + p.m[3][1];
  const float cz = x * p.m[0][2] + y * p.m[1][2] + z * p.m[2][2] + p.m[3][2];
  const float cw = x * p.m[0][3] + y * p.m[1][3] + z * p.m[2][3] + p.m[3][3];
  return {cx / cw, cy / cw, cz / cw, cw};
}

TEST(DrawingSceneStatesTest, TheConversionsGiveBackViewWAndPositionFromDepthAndTextureCoordinate) {
  struct Case {
    const char* name;
    Matrix projection;
  };
  Matrix centred, offCentre, parallel;
  BuildPerspectiveMatrix(&centred, 1.0f, 1.5f, 1.0f, 1000.0f);
  // The unequal bounds put the view's axis away from the middle of the screen, so the offsets in
  // toView.z and toView.w are tested with a different centre.
  BuildOffCenterPerspective(&offCentre, -0.4f, 0.8f, -0.3f, 0.5f, 0.5f, 200.0f);
  BuildOrthographic(&parallel, 40.0f, 30.0f, 1.0f, 100.0f);
  const Case cases[] = {{"centred", centred}, {"off centre", offCentre}, {"parallel", parallel}};
  const float points[][3] = {{0.0f, 0.0f, 2.0f}, {3.0f, -1.5f, 10.0f}, {-7.0f, 4.0f, 90.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector4 toW = DepthToWOf(c.projection);
    const Vector4 toView = DepthToViewOf(c.projection);
    for (const auto& point : points) {
      const ClipPoint clip = Project(c.projection, point[0], point[1], point[2]);
      // In a perspective view depth = m[2][2] + m[3][2] / w, so 1 / w is linear in depth and one
      // scale and one offset recover it. With near 1 and far 1000, depth 0 gives 1 / w = 1 and
      // depth 1 gives 0.001. A parallel view needs scale 0 and offset 1.
      const float w = 1.0f / (clip.depth * toW.x + toW.y);
      EXPECT_NEAR(w, clip.w, 1e-3f * clip.w);
      if (c.projection.m[2][3] == 0.0f) continue;  // a parallel view's w is 1, not its depth
      // Texture coordinates run from 0 to 1 with v downwards, hence the flipped y.
      const float u = (clip.x + 1.0f) * 0.5f;
      const float v = (1.0f - clip.y) * 0.5f;
      EXPECT_NEAR((u * toView.x + toView.z) * w, point[0], 1e-3f * point[2]);
      EXPECT_NEAR((v * toView.y + toView.w) * w, point[1], 1e-3f * point[2]);
    }
  }
  const Matrix zero{};
  EXPECT_EQ(DepthToWOf(zero).y, 1.0f) << "a degenerate projection gives w 1, not a division by zero";
  EXPECT_EQ(DepthToViewOf(zero).x, 0.0f);
}

TEST(DrawingSceneStatesTest, AScenesConversionsHoldWhileItDrawsAndItsParentsComeBack) {
  DeviceRenderStates states;
  Matrix parent, child;
  BuildPerspectiveMatrix(&parent, 1.0f, 1.5f, 1.0f, 1000.0f);
  BuildPerspectiveMatrix(&child, 0.5f, 1.0f, 2.0f, 50.0f);
  {
    // The scope must be a named object, since a temporary would restore the states at the end of
    // its own statement.
    const ScopedDrawingSceneStates outer(states, nullptr, nullptr, parent);
    EXPECT_EQ(states.sceneDepthToW.x, DepthToWOf(parent).x);
    {
      const ScopedDrawingSceneStates inner(states, nullptr, nullptr, child);
      EXPECT_EQ(states.sceneDepthToW.x, DepthToWOf(child).x);
      EXPECT_EQ(states.sceneDepthToView.x, DepthToViewOf(child).x);
      EXPECT_EQ(states.sceneColourTexture, nullptr) << "a scene without targets publishes no texture";
    }
    // The inner scope has ended, and its destructor put back the values it found. Scopes therefore
    // have to end in the reverse order of their creation.
    EXPECT_EQ(states.sceneDepthToW.x, DepthToWOf(parent).x);
    EXPECT_EQ(states.sceneDepthToView.x, DepthToViewOf(parent).x);
  }
  // The outer scope found the zero of fresh states and leaves it behind.
  EXPECT_EQ(states.sceneDepthToW.x, 0.0f);
}

}  // namespace
}  // namespace zyn
