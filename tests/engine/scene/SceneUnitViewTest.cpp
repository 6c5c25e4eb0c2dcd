// A unit's view through the scene: re-centring on the unit's cell group, the view record of
// the device's current scene, and the view's visibility computed by the scene.

#include "engine/scene/SceneUnitView.h"

#include <gtest/gtest.h>

#include "engine/render/params/RenderParams.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"

namespace {

TEST(SceneUnitViewTest, RecentringPutsTheUnitsGroupAtTheOriginAndVisibilityGoesToTheScene) {
  cells_test::PlacedGroup data{packer::LayOutCellGroup(entities_test::Yard())};  // outlives the scene
  zyn::Scene scene(nullptr);
  const char* why = nullptr;
  zyn::SceneCellGroup* yard = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, &why);
  ASSERT_NE(yard, nullptr) << (why != nullptr ? why : "");
  scene.ShiftOrigin({100.0f, -50.0f, 0.0f, 0.0f});
  const zyn::Vector4 moved = yard->GetOrigin();
  ASSERT_NE(moved.x, 0.0f);

  zyn::SceneUnitView services(scene);
  services.RecentreScene(nullptr);  // a unit without a group moves nothing
  EXPECT_EQ(yard->GetOrigin().x, moved.x);
  services.RecentreScene(yard);
  EXPECT_EQ(yard->GetOrigin().x, 0.0f);
  EXPECT_EQ(yard->GetOrigin().y, 0.0f);

  EXPECT_FALSE(services.HasCurrentView()) << "no device, no current view";
  zyn::RenderParams params;
  params.fieldOfView = 0.9f;
  services.CopyViewRecord(&params);
  EXPECT_EQ(params.fieldOfView, 0.9f) << "nothing to copy";
  const uint64_t views = scene.ViewState().figures.views;
  services.ComputeVisibility(&params);
  EXPECT_EQ(scene.ViewState().figures.views, views + 1);
}

}  // namespace
