#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/IPCDeviceManager.h"
#include "game/render/GameRenderView.h"
#include "game/render/world/ReflectionPlaneState.h"

namespace reflection_plane_test {

using zyn::ReflectionPlaneState;
using Result = zyn::ReflectionPlaneState::AddResult;
using zyn::Vector4;

Vector4 Water(float height) { return {0.0f, 0.0f, 1.0f, -height}; }

// A normal tilted from +z towards +x by `degrees`.
Vector4 Tilted(float degrees, float d) {
  const float radians = degrees * 3.14159265f / 180.0f;
  return {std::sin(radians), 0.0f, std::cos(radians), d};
}

Vector4 TimesMatrix(const Vector4& v, const zyn::Matrix& m) {
  Vector4 out;
  float* o = &out.x;
  for (int column = 0; column < 4; ++column)
    o[column] = v.x * m.m[0][column] + v.y * m.m[1][column] + v.z * m.m[2][column] + v.w * m.m[3][column];
  return out;
}

struct PlaneCase {
  const char* name;
  Vector4 second;
  Result expected;
};

TEST(ReflectionPlane, LaterSurfacesMustLieInTheFirstPlane) {
  const PlaneCase cases[] = {
      {"2.5 higher", Water(1002.5f), Result::kAdded},
      {"3 higher", Water(1003.0f), Result::kAdded},
      {"4 higher", Water(1004.0f), Result::kOtherPlane},
      {"0.8 degrees off", Tilted(0.8f, -1000.0f), Result::kAdded},
      {"1 degree off", Tilted(1.0f, -1000.0f), Result::kOtherPlane},
      {"upside down", {0.0f, 0.0f, -1.0f, 1000.0f}, Result::kOtherPlane},
  };
  for (const PlaneCase& c : cases) {
    ReflectionPlaneState state;
    ASSERT_EQ(state.AddPlane(Water(1000.0f), 7), Result::kAdded);
    EXPECT_EQ(state.AddPlane(c.second, 8), c.expected) << c.name;
    EXPECT_EQ(state.planeCount, c.expected == Result::kAdded ? 2 : 1) << c.name;
  }
  ReflectionPlaneState state;
  state.AddPlane(Water(1000.0f), 1);
  state.AddPlane(Water(1004.0f), 2);
  EXPECT_FLOAT_EQ(state.lastRefusedError, 4.0f);
  EXPECT_EQ(state.plane.w, -1000.0f) << "a refused plane is not stored";
}

TEST(ReflectionPlane, ThirtyTwoSurfacesAtMostAndNoneWhileTheReflectionDraws) {
  ReflectionPlaneState state;
  for (int32_t id = 0; id < ReflectionPlaneState::kMaxSurfaces; ++id)
    ASSERT_EQ(state.AddPlane(Water(10.0f), id), Result::kAdded);
  EXPECT_EQ(state.AddPlane(Water(10.0f), 99), Result::kFull);
  EXPECT_EQ(state.planeCount, ReflectionPlaneState::kMaxSurfaces);
  EXPECT_EQ(state.surfaceIds[31], 31);
  ReflectionPlaneState drawing;
  drawing.rendering = 1;
  EXPECT_EQ(drawing.AddPlane(Water(10.0f), 1), Result::kIgnoredWhileRendering);
  EXPECT_EQ(drawing.planeCount, 0);
}

class MirroredView : public ::testing::Test {
 protected:
  MirroredView() {
    // Ten above the water at 2, looking along +y (the camera's z row) and slightly down.
    view.params.viewMatrix.SetRows({1, 0, 0, 0}, {0, 0.6f, 0.8f, 0}, {0, 0.8f, -0.6f, 0}, {3, 4, 12, 1});
    view.params.fieldOfView = 1.0f;
    view.params.aspectRatio = 1.5f;
    view.params.nearPlane = 1.0f;
    view.params.farPlane = 1000.0f;
    state.view = &view;
    state.AddPlane(Water(2.0f), 5);
  }
  zyn::GameRenderView view;
  ReflectionPlaneState state;
};

TEST_F(MirroredView, TheCameraIsReflectedInTheFirstPlane) {
  const zyn::Matrix& m = state.mirroredCamera;
  const float expected[4][4] = {{1, 0, 0, 0}, {0, 0.6f, -0.8f, 0}, {0, 0.8f, 0.6f, 0}, {3, 4, -8, 1}};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) EXPECT_FLOAT_EQ(m.m[row][column], expected[row][column]) << row << column;
  state.view = nullptr;
  state.AddPlane(Water(2.0f), 6);
  EXPECT_FLOAT_EQ(state.mirroredCamera.m[3][2], -8.0f) << "only the first plane of the frame mirrors";
}

TEST_F(MirroredView, TheTextureMatrixCentresTheMirroredLineOfSight) {
  state.BuildTextureMatrix(nullptr);
  const zyn::Matrix& m = state.mirroredCamera;
  const Vector4 ahead = {m.m[2][0] * 50.0f, m.m[2][1] * 50.0f, m.m[2][2] * 50.0f, 1.0f};
  const Vector4 centre = TimesMatrix(ahead, state.textureMatrix);
  ASSERT_GT(centre.z, 0.0f);
  EXPECT_NEAR(centre.x / centre.z, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.y / centre.z, 0.5f, 1e-5f);
  // To the camera's right and up: further right and higher (smaller v) on the target.
  const Vector4 off = {ahead.x + m.m[0][0] * 5.0f + m.m[1][0] * 5.0f, ahead.y + m.m[0][1] * 5.0f + m.m[1][1] * 5.0f,
                       ahead.z + m.m[0][2] * 5.0f + m.m[1][2] * 5.0f, 1.0f};
  const Vector4 side = TimesMatrix(off, state.textureMatrix);
  EXPECT_GT(side.x / side.z, 0.5f);
  EXPECT_LT(side.y / side.z, 0.5f);
  // A spanning mode's centre display half as wide and a third as high doubles and triples the spread.
  zyn::SurroundViewport surround = {};
  surround.centreDisplay = 1;
  surround.fullWidth = 3000;
  surround.fullHeight = 900;
  surround.centreWidth = 1500;
  surround.centreHeight = 300;
  state.BuildTextureMatrix(&surround);
  const Vector4 narrowed = TimesMatrix(off, state.textureMatrix);
  EXPECT_NEAR(narrowed.x / narrowed.z - 0.5f, 2.0f * (side.x / side.z - 0.5f), 1e-5f);
  EXPECT_NEAR(narrowed.y / narrowed.z - 0.5f, 3.0f * (side.y / side.z - 0.5f), 1e-5f);
}

TEST(ReflectionPlane, APlaneThroughAPointHasThePointOnIt) {
  const Vector4 plane = zyn::PlaneThroughPoint({0.0f, 0.6f, 0.8f, 0.0f}, {10.0f, 5.0f, 5.0f, 0.0f});
  EXPECT_FLOAT_EQ(plane.w, -7.0f);
  EXPECT_EQ(zyn::PlaneThroughPoint({0, 0, 0, 0}, {1, 2, 3, 0}).w, 0.0f);
}

}  // namespace reflection_plane_test
