// A cell's occluders are carved into the volume a view enters the cell with: an entity
// behind an enabled wall is not drawn, one before it is, and a wall switched off hides
// nothing.

#include <gtest/gtest.h>

#include <deque>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"

namespace visit_occluders_test {

constexpr uint16_t kWallId = 950;

/// One cell x in [-10, 10] with a wall across it at x = 0, facing the west.
packer::CellGroupSource WalledCell() {
  packer::CellGroupSource group{.name = "walled"};
  packer::CellGroupCellSource hall{.name = "hall", .id = 301, .centre = {0, 0, 5}, .halfExtent = {10, 10, 5}};
  hall.occluders.push_back({.id = kWallId,
                            .planes = {{-1, 0, 0, 0}},
                            .points = {{0, -8, 1}, {0, 8, 1}, {0, 8, 9}, {0, -8, 9}},
                            .radius = 100.0f});
  group.cells = {hall};
  return group;
}

zyn::RenderParams LookEastFrom(float x) {
  zyn::RenderParams view;
  view.fieldOfView = 1.0f;
  view.nearDistance = 0.5f;
  view.farDistance = 500.0f;
  view.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {x, 0, 5, 1});
  return view;
}

TEST(VisitOccludersTest, AnEnabledWallOfTheCellHidesWhatLiesBehindIt) {
  cells_test::PlacedGroup data{packer::LayOutCellGroup(WalledCell())};
  std::deque<entities_test::SphereDrawable> drawables;
  zyn::Scene scene{nullptr};
  const char* why = nullptr;
  ASSERT_NE(scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, &why), nullptr) << why;
  auto place = [&](float x) -> entities_test::SphereDrawable& {
    entities_test::SphereDrawable& drawable = drawables.emplace_back(zyn::Vector3{0, 0, 0, 0}, 0.2f);
    zyn::SceneEntity* entity = scene.CreateEntity();
    entity->SetMatrix(entities_test::At(x, 0, 5));
    entity->SetDrawable(&drawable);
    return drawable;
  };
  entities_test::SphereDrawable& before = place(-2);
  entities_test::SphereDrawable& behind = place(5);
  scene.ComputeVisibility(LookEastFrom(-6), nullptr, 0, nullptr);
  EXPECT_EQ(before.draws, 1);
  EXPECT_EQ(behind.draws, 0);
  scene.SetOccluderEnabled(kWallId, false);
  scene.ComputeVisibility(LookEastFrom(-6), nullptr, 0, nullptr);
  EXPECT_EQ(before.draws, 2);
  EXPECT_EQ(behind.draws, 1) << "a wall switched off hides nothing";
}

}  // namespace visit_occluders_test
