// A cell whose bins have no tree over them: a view that takes one bin whole draws that bin's
// entities only, never those elsewhere in the cell, also outside the view.

#include <gtest/gtest.h>

#include <deque>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"

namespace {

using entities_test::SphereDrawable;

TEST(BinGridVisibilityTest, AViewTakingOneBinWholeDrawsNoEntityOfTheCellOutsideIt) {
  // The group's data and the drawables outlive the scene, which releases them.
  cells_test::PlacedGroup data(packer::LayOutCellGroup(cells_test::Market()));
  std::deque<SphereDrawable> drawables;
  zyn::Scene scene{nullptr};
  const char* why = nullptr;
  zyn::SceneCellGroup* market = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, &why);
  ASSERT_NE(market, nullptr) << why;
  zyn::SceneCell* stalls = market->GetCell(0);
  // One entity in the middle of each south bin, ahead of the camera, and of the two western
  // north bins (4 and 5), beside the view.
  const float placed[][2] = {{-15, -5}, {-5, -5}, {5, -5}, {15, -5}, {-15, 5}, {-5, 5}};
  for (const auto& at : placed) {
    SphereDrawable& drawable = drawables.emplace_back(zyn::Vector3{0, 0, 0, 0}, 0.2f);
    zyn::SceneEntity* entity = scene.CreateEntity();
    entity->SetMatrix(entities_test::At(at[0], at[1], 5));
    entity->SetDrawable(&drawable);
  }
  // From x -60 along +x with a narrow field: bin 0 (x -20..-10, y -10..0) lies wholly in
  // the view, the rest of the south half partly, bins 4 and 5 only in part.
  zyn::RenderParams view;
  view.fieldOfView = 0.3f;
  view.nearDistance = 0.5f;
  view.farDistance = 500.0f;
  view.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {-60, -5, 5, 1});
  scene.ComputeVisibility(view, &stalls, 1, nullptr);
  for (size_t n = 0; n < drawables.size(); ++n) {
    const bool south = n < 4;
    EXPECT_EQ(drawables[n].visibleDraws, south ? 1 : 0) << "entity " << n << (south ? " ahead" : " beside the view");
  }
}

}  // namespace
