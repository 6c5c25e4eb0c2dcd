// Geometry capture: the frustum of the camera, the enabled entities with drawables inside
// it capturing themselves, and the terrain whose nodes with geometry lie inside it, moved by
// the group's origin, unless the terrain callback or the draw filter keeps it out.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/models/CapturedModel.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/queries/SceneEntityCapture.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "tests/engine/scene/entities/EntityFixtures.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"

namespace {

using zyn::Matrix;
using zyn::SceneCellGroup;

// Captures geometry from small scenes and counts what was drawn into the model. The fixture places
// one terrain tree ahead of the origin and swaps in a recorder for the entity capture, so its
// tests see terrain alone. Each Capture call runs the scene's whole capture and returns the
// terrain's running total, which makes the order of calls matter. A separate test leaves the
// recorder out and lets drawables count their own captures.
class RecordingEntityCapture final : public zyn::SceneEntityCapture {
 public:
  void CaptureEntities(zyn::Scene&, const zyn::Frustum&, zyn::CapturedModel* model) override {
    ++calls;
    lastModel = model;
  }
  int calls = 0;
  zyn::CapturedModel* lastModel = nullptr;
};

// Lets a test switch terrain drawing through one flag. The other answers are fixed, so a change in
// the count comes from PrepareNode alone.
class RefusingCallback final : public zyn::ISceneTerrainCallback {
 public:
  bool PrepareNode(const zyn::TerrainCallbackQuery&, zyn::TerrainDrawRecord&) override { return draws; }
  bool PrepareNodeBlend(const zyn::TerrainCallbackQuery&) override { return true; }
  void BindNodeMaterial(const zyn::TerrainCallbackQuery&) override {}
  bool IsEnabled() const override { return true; }
  bool draws = false;
};

// The services and terrains are declared before the scene, so they are destroyed after it and the
// scene never outlives what it was given.
class GeometryCaptureTest : public ::testing::Test {
 protected:
  GeometryCaptureTest() {
    zyn::ScenePlacementTransform ahead;
    ahead.effective.SetIdentity();
    ahead.effective.SetTranslation({0, 0, 50, 1});
    ahead.placement = ahead.effective;
    SceneCellGroup* global = scene.GetCellGroup(SceneCellGroup::kGlobalGroup);
    global->GetCell(0)->AddPlacement(terrains.Add(terrain_test::Tree({2, 2})), &ahead, global);
    // Borrowed from the terrain list, which keeps the object for the life of the fixture.
    terrain = &terrains.Last();
  }
  /// Captures with the camera at the origin, turned round y by the quarter turns.
  uint32_t Capture(int quarterTurns) {
    Matrix camera;
    camera.SetIdentity();
    // Only a half turn is handled: its cosine of -1 lands on the x and z diagonal and its sine is
    // 0. Any other argument leaves the camera looking along +z.
    if (quarterTurns == 2) {
      camera.m[0][0] = -1.0f;
      camera.m[2][2] = -1.0f;
    }
    // The 500 is the far distance: terrain at 150 lies within it and terrain at 1150 does not.
    zyn::CapturedModel* model = scene.CaptureGeometry(camera, 1.0f, 1.0f, 500.0f, 0);
    EXPECT_NE(model, nullptr);
    // The caller holds a reference to the returned model and must give it back.
    if (model != nullptr) model->Release();
    // A total over the captures so far, never reset here, so the expected numbers add up from call
    // to call.
    return terrain->collected;
  }

  terrain_test::Terrains terrains;
  RecordingEntityCapture entities;
  zyn::ScopedService<zyn::SceneEntityCapture> useEntities{zyn::SceneEntityCaptureSlot(), entities};
  zyn::NullRenderDevice device;
  zyn::Scene scene{&device};
  terrain_test::TreeTerrain* terrain = nullptr;
};

TEST_F(GeometryCaptureTest, TerrainAheadOfTheCameraIsCapturedWhereItsGroupHasMoved) {
  const uint32_t frame = scene.FrameCounter();
  EXPECT_EQ(Capture(0), 2u) << "the two inner leaves cross the view; the outer two lie beside it";
  EXPECT_EQ(entities.calls, 1) << "the entities are asked once";
  EXPECT_EQ(scene.FrameCounter(), frame + 1);
  // Row 3 of the matrix holds the translation, and column 2 of it is z.
  EXPECT_FLOAT_EQ(terrain->lastWorld.m[3][2], 50.0f);
  scene.GetCellGroup(SceneCellGroup::kGlobalGroup)->ShiftOrigin({0, 0, 100, 0});
  // The 2 leaves of the first capture plus 4 from this one.
  EXPECT_EQ(Capture(0), 6u) << "at 150 the view holds the whole tree: its four leaves";
  EXPECT_FLOAT_EQ(terrain->lastWorld.m[3][2], 150.0f) << "the placement matrix with the origin added";
  scene.GetCellGroup(SceneCellGroup::kGlobalGroup)->ShiftOrigin({0, 0, 1000, 0});
  // The tree now stands at 50 + 100 + 1000 = 1150, so the total stays at 6.
  EXPECT_EQ(Capture(0), 6u) << "beyond the far plane";
}

TEST_F(GeometryCaptureTest, TerrainBehindTheCameraOrKeptOutByTheCallbackOrFilterIsNot) {
  EXPECT_EQ(Capture(2), 0u) << "the camera looks away";
  RefusingCallback callback;
  scene.SetTerrainCallback(&callback);
  EXPECT_EQ(Capture(0), 0u) << "the callback does not draw it";
  callback.draws = true;
  EXPECT_EQ(Capture(0), 2u);
  scene.SetDrawFilterMask(1);
  scene.SetDrawFilterValue(0);
  // The callback would still draw, yet the total does not grow from 2, so this capture added
  // nothing.
  EXPECT_EQ(Capture(0), 2u) << "the draw filter keeps every-bit terrain out";
  // The callback is a local that dies before the fixture's scene, so it is detached first.
  scene.SetTerrainCallback(nullptr);
}

TEST(EntityCaptureTest, EnabledEntitiesWithDrawablesInTheFrustumCaptureThemselvesWithTheirMatrix) {
  std::vector<std::unique_ptr<entities_test::SphereDrawable>> drawables;  // outlive the scene's entities
  zyn::NullRenderDevice device;
  zyn::Scene scene(&device);
  struct Case {
    const char* what;
    float z;
    bool enabled;
    bool withDrawable;
    int captures;
  };
  // The order matters: the matrix checks at the end read drawable 0, which must be the case that
  // is captured.
  const Case cases[] = {
      {"ahead", 50.0f, true, true, 1},
      {"behind the camera", -50.0f, true, true, 0},
      {"beyond the far plane", 800.0f, true, true, 0},
      {"disabled", 50.0f, false, true, 0},
      {"without a drawable", 50.0f, true, false, 0},
  };
  for (const Case& c : cases) {
    // Each case gets a drawable, even the one that does not attach it, so drawables and cases
    // share their index.
    drawables.push_back(std::make_unique<entities_test::SphereDrawable>(zyn::Vector3{0, 0, 0, 0}, 1.0f));
    zyn::SceneEntity* entity = scene.CreateEntity();
    entity->SetMatrix(entities_test::At(3, 0, c.z));
    if (c.withDrawable) entity->SetDrawable(drawables.back().get());
    entity->SetEnabled(c.enabled);
  }
  Matrix camera;
  camera.SetIdentity();
  zyn::CapturedModel* model = scene.CaptureGeometry(camera, 1.0f, 1.0f, 500.0f, 0);
  ASSERT_NE(model, nullptr);
  model->Release();
  for (size_t i = 0; i < drawables.size(); ++i) {
    EXPECT_EQ(drawables[i]->captures, cases[i].captures) << cases[i].what;
  }
  // The x of 3 comes only from the entity's matrix, since the drawable's own sphere sits at the
  // origin.
  EXPECT_FLOAT_EQ(drawables[0]->capturedWith.m[3][0], 3.0f) << "with the entity's matrix";
  EXPECT_FLOAT_EQ(drawables[0]->capturedWith.m[3][2], 50.0f);
}

TEST(GeometryCaptureWithoutDeviceTest, NoDeviceMakesNoModel) {
  // The scene itself must be constructible without a device. Only the capture comes back empty.
  zyn::Scene scene(nullptr);
  Matrix camera;
  camera.SetIdentity();
  EXPECT_EQ(scene.CaptureGeometry(camera, 1.0f, 1.0f, 100.0f, 0), nullptr);
}

}  // namespace
