/*
 * Feeds reflective surfaces to ReflectionPlaneState and checks what the frame's reflection is
 * built from. The first accepted plane fixes the mirrored camera, so the view has to be set before
 * it; later planes are accepted only if they nearly coincide with the stored one. The texture
 * matrix is then built from the mirrored camera and projects points onto the reflection target.
 * The second half registers surfaces as terrain nodes and as instances, which receive the first
 * three rows of that matrix through recording fakes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/IPCDeviceManager.h"
#include "game/render/GameRenderView.h"
#include "game/render/world/ReflectionPlaneState.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/world/terrain/TerrainNodes.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/InstanceFixtures.h"

namespace reflection_plane_test {

using zyn::ReflectionPlaneState;
using Result = zyn::ReflectionPlaneState::AddResult;
using zyn::Vector4;

// A plane holds the points where normal · p + w = 0, so a level surface at height 1000 has w =
// -1000.
Vector4 Water(float height) { return {0.0f, 0.0f, 1.0f, -height}; }

// A normal tilted from +z towards +x by `degrees`.
Vector4 Tilted(float degrees, float d) {
  // The normal stays of unit length at any angle, so only direction and d differ between cases;
  // 0.8 degrees gives roughly (0.01396, 0, 0.99990).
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

// Brackets both tolerances: a height difference of 3 passes and 4 does not, a tilt of 0.8 degrees
// passes and 1 degree does not.
TEST(ReflectionPlane, LaterSurfacesMustLieInTheFirstPlane) {
  // The upside-down plane contains the same points as the first, z = 1000, but its normal points
  // the other way, so facing matters as well as position.
  const PlaneCase cases[] = {
      {"2.5 higher", Water(1002.5f), Result::kAdded},
      {"3 higher", Water(1003.0f), Result::kAdded},
      {"4 higher", Water(1004.0f), Result::kOtherPlane},
      {"0.8 degrees off", Tilted(0.8f, -1000.0f), Result::kAdded},
      {"1 degree off", Tilted(1.0f, -1000.0f), Result::kOtherPlane},
      {"upside down", {0.0f, 0.0f, -1.0f, 1000.0f}, Result::kOtherPlane},
  };
  for (const PlaneCase& c : cases) {
    // A fresh state for each case, so the second plane is measured against height 1000 and not
    // against an earlier case's plane.
    ReflectionPlaneState state;
    ASSERT_EQ(state.AddPlane(Water(1000.0f), 7), Result::kAdded);
    EXPECT_EQ(state.AddPlane(c.second, 8), c.expected) << c.name;
    EXPECT_EQ(state.planeCount, c.expected == Result::kAdded ? 2 : 1) << c.name;
  }
  ReflectionPlaneState state;
  state.AddPlane(Water(1000.0f), 1);
  state.AddPlane(Water(1004.0f), 2);
  // The refused plane's distance from the stored one is kept: 1004 - 1000 = 4.
  EXPECT_FLOAT_EQ(state.lastRefusedError, 4.0f);
  EXPECT_EQ(state.plane.w, -1000.0f) << "a refused plane is not stored";
}

TEST(ReflectionPlane, ThirtyTwoSurfacesAtMostAndNoneWhileTheReflectionDraws) {
  ReflectionPlaneState state;
  for (int32_t id = 0; id < ReflectionPlaneState::kMaxSurfaces; ++id)
    ASSERT_EQ(state.AddPlane(Water(10.0f), id), Result::kAdded);
  // The plane is identical to the stored one, so only the full list can be the reason for refusal.
  // The count stays put and the ids keep their order of arrival.
  EXPECT_EQ(state.AddPlane(Water(10.0f), 99), Result::kFull);
  EXPECT_EQ(state.planeCount, ReflectionPlaneState::kMaxSurfaces);
  EXPECT_EQ(state.surfaceIds[31], 31);
  ReflectionPlaneState drawing;
  // The state is empty, so the refusal can come only from the rendering flag.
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
    // The view has to be set before AddPlane, because the first plane computes the mirrored camera
    // from it at once.
    state.view = &view;
    state.AddPlane(Water(2.0f), 5);
  }
  // Declared before the state, which keeps a pointer to it, so the view is destroyed last.
  zyn::GameRenderView view;
  ReflectionPlaneState state;
};

// Mirroring in z = 2 maps a height z to 2 * 2 - z, so the camera at 12 goes to -8. Directions only
// change the sign of their z, which turns the line of sight (0, 0.8, -0.6) into (0, 0.8, 0.6).
TEST_F(MirroredView, TheCameraIsReflectedInTheFirstPlane) {
  const zyn::Matrix& m = state.mirroredCamera;
  const float expected[4][4] = {{1, 0, 0, 0}, {0, 0.6f, -0.8f, 0}, {0, 0.8f, 0.6f, 0}, {3, 4, -8, 1}};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) EXPECT_FLOAT_EQ(m.m[row][column], expected[row][column]) << row << column;
  // With the view gone, a second plane in the same position is still accepted and leaves the
  // mirrored camera as it was.
  state.view = nullptr;
  state.AddPlane(Water(2.0f), 6);
  EXPECT_FLOAT_EQ(state.mirroredCamera.m[3][2], -8.0f) << "only the first plane of the frame mirrors";
}

TEST_F(MirroredView, TheTextureMatrixCentresTheMirroredLineOfSight) {
  state.BuildTextureMatrix(nullptr);
  const zyn::Matrix& m = state.mirroredCamera;
  // Fifty units along the mirrored line of sight, (0, 40, 30). The camera's position is not added:
  // the texture matrix takes points relative to the camera.
  const Vector4 ahead = {m.m[2][0] * 50.0f, m.m[2][1] * 50.0f, m.m[2][2] * 50.0f, 1.0f};
  const Vector4 centre = TimesMatrix(ahead, state.textureMatrix);
  // The projection divides by the third component, not the fourth, so it has to be positive for a
  // point in front of the camera.
  ASSERT_GT(centre.z, 0.0f);
  EXPECT_NEAR(centre.x / centre.z, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.y / centre.z, 0.5f, 1e-5f);
  // To the camera's right and up: further right and higher (smaller v) on the target.
  const Vector4 off = {ahead.x + m.m[0][0] * 5.0f + m.m[1][0] * 5.0f, ahead.y + m.m[0][1] * 5.0f + m.m[1][1] * 5.0f,
                       ahead.z + m.m[0][2] * 5.0f + m.m[1][2] * 5.0f, 1.0f};
  // The offset point is (5, 43, 26): five units along the camera's first row and five along its
  // second, added to the point ahead.
  const Vector4 side = TimesMatrix(off, state.textureMatrix);
  EXPECT_GT(side.x / side.z, 0.5f);
  EXPECT_LT(side.y / side.z, 0.5f);
  // A spanning mode's centre display half as wide and a third as high doubles and triples the spread.
  zyn::SurroundViewport surround = {};
  // The full size over the centre display's gives the factors: 3000 / 1500 = 2 across and 900 /
  // 300 = 3 down.
  surround.centreDisplay = 1;
  surround.fullWidth = 3000;
  surround.fullHeight = 900;
  surround.centreWidth = 1500;
  surround.centreHeight = 300;
  state.BuildTextureMatrix(&surround);
  const Vector4 narrowed = TimesMatrix(off, state.textureMatrix);
  // The spread is measured from the centre at 0.5, so a u of 0.55 would become 0.6.
  EXPECT_NEAR(narrowed.x / narrowed.z - 0.5f, 2.0f * (side.x / side.z - 0.5f), 1e-5f);
  EXPECT_NEAR(narrowed.y / narrowed.z - 0.5f, 3.0f * (side.y / side.z - 0.5f), 1e-5f);
}

TEST(ReflectionPlane, APlaneThroughAPointHasThePointOnIt) {
  const Vector4 plane = zyn::PlaneThroughPoint({0.0f, 0.6f, 0.8f, 0.0f}, {10.0f, 5.0f, 5.0f, 0.0f});
  // w is minus the dot product of normal and point: -(0 * 10 + 0.6 * 5 + 0.8 * 5) = -7. A zero
  // normal therefore gives 0, whatever the point.
  EXPECT_FLOAT_EQ(plane.w, -7.0f);
  EXPECT_EQ(zyn::PlaneThroughPoint({0, 0, 0, 0}, {1, 2, 3, 0}).w, 0.0f);
}

}  // namespace reflection_plane_test

namespace reflection_surfaces_test {

class RecordedParameters final : public zyn::TerrainNodeParameters {
 public:
  void SetParameter(uint32_t index, const zyn::Vector4& value) override {
    // Only the first four slots are kept, but each call is counted, so a write to a higher index
    // still shows in the count.
    if (index < 4) set[index] = value;
    ++count;
  }
  zyn::Vector4 set[4] = {};
  int count = 0;
};

// Compares exactly, without a tolerance, because the rows should arrive as plain copies of the
// matrix.
bool SameRow(const zyn::Vector4& v, const zyn::Matrix& m, int row) {
  return v.x == m.m[row][0] && v.y == m.m[row][1] && v.z == m.m[row][2] && v.w == m.m[row][3];
}

// Uses the same camera as MirroredView but adds no plane, so the first surface of each test is the
// one that sets it.
class ReflectiveSurfaces : public ::testing::Test {
 protected:
  ReflectiveSurfaces() {
    view.params.viewMatrix.SetRows({1, 0, 0, 0}, {0, 0.6f, 0.8f, 0}, {0, 0.8f, -0.6f, 0}, {3, 4, 12, 1});
    view.params.fieldOfView = 1.0f;
    view.params.aspectRatio = 1.5f;
    view.params.nearPlane = 1.0f;
    view.params.farPlane = 1000.0f;
    state.view = &view;
  }
  zyn::GameRenderView view;
  zyn::ReflectionPlaneState state;
};

TEST_F(ReflectiveSurfaces, ATerrainNodeTakesTheTextureMatrixRowsAsItsParameters) {
  zyn::TerrainSurfaceRecord surface;
  surface.height = 2.0f;
  surface.fullResolution = 1;
  zyn::TerrainNodeData data;
  data.surface = &surface;
  RecordedParameters parameters;
  zyn::TerrainCallbackQuery node;
  node.data = &data;
  node.idWord = 12;
  node.parameters = &parameters;
  EXPECT_EQ(state.AddTerrainSurface(node), zyn::ReflectionPlaneState::AddResult::kAdded);
  // Three calls for rows 0 to 2; the matrix's fourth row is not handed over.
  EXPECT_EQ(parameters.count, 3);
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(SameRow(parameters.set[row], state.textureMatrix, row)) << row;
  EXPECT_EQ(state.TargetSide(), zyn::ReflectionPlaneState::kFullResolutionSide);
  node.parameters = nullptr;  // a node whose draw data the scene keeps none of still registers
  EXPECT_EQ(state.AddTerrainSurface(node), zyn::ReflectionPlaneState::AddResult::kAdded);
}

TEST_F(ReflectiveSurfaces, AnInstanceSurfaceTakesItsLinkedInstancesPlaneElseItsIntros) {
  using Result = zyn::ReflectionPlaneState::AddResult;
  ::test::InstanceWorld world;
  zyn::Instance& raft = world.Add(900);
  raft.position = {0.0f, 0.0f, 7.0f, 1.0f};
  raft.rotation = {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault};
  zyn::IntroRecord intro = {};
  intro.position[2] = 7.5f;  // within the plane's distance tolerance
  test::FakeRenderModel model(1);
  test::FakeMatrixState parameters;

  zyn::ReflectiveSurfaceData surface;
  surface.linkedInstance = raft.handle;
  surface.intro = &intro;
  EXPECT_EQ(state.AddInstanceSurface(surface, &parameters, nullptr, 5), Result::kNoSurface) << "no model instance";
  EXPECT_EQ(state.AddInstanceSurface(surface, nullptr, &model, 5), Result::kNoSurface) << "no draw data";
  // Refused surfaces leave no trace, so the next one still counts as the frame's first plane.
  EXPECT_EQ(state.planeCount, 0);

  // The model's own fourth vector was set before: the rows take 0 to 2 and leave it.
  const zyn::Vector4 own = {4.0f, 3.0f, 2.0f, 1.0f};
  parameters.SetVector(3, own);
  EXPECT_EQ(state.AddInstanceSurface(surface, &parameters, &model, 5), Result::kAdded);
  EXPECT_FLOAT_EQ(state.plane.w, -7.0f) << "the linked instance's plane";
  EXPECT_EQ(state.surfaceIds[0], 5);
  ASSERT_EQ(parameters.vectorCount, 4u);
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(SameRow(parameters.vectors[row], state.textureMatrix, row)) << row;
  EXPECT_EQ(parameters.vectors[3].x, own.x) << "the other vectors stay";

  // Without the linked instance (or once it is gone) the intro places the plane.
  surface.linkedInstance = {0, 0};
  surface.fullResolution = 1;
  // The intro's plane lies 0.5 from the stored one, within tolerance, and once accepted it
  // replaces the stored plane: w moves from -7 to -7.5.
  EXPECT_EQ(state.AddInstanceSurface(surface, &parameters, &model, 6), Result::kAdded);
  EXPECT_FLOAT_EQ(state.plane.w, -7.5f);
  // The first surface did not ask for full resolution; one later surface asking is enough to raise
  // the target size.
  EXPECT_EQ(state.TargetSide(), zyn::ReflectionPlaneState::kFullResolutionSide);
  surface.intro = nullptr;
  // With neither a linked instance nor an intro there is nothing to place a plane by, so the
  // surface is refused and the count stays at 2.
  EXPECT_EQ(state.AddInstanceSurface(surface, &parameters, &model, 8), Result::kNoSurface);
  EXPECT_EQ(state.planeCount, 2);
}

}  // namespace reflection_surfaces_test
