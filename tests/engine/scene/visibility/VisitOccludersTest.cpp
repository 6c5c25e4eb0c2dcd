// A cell's occluders are carved into the volume a view enters the cell with: an entity
// behind an enabled wall is not drawn, one before it is, and a wall switched off hides
// nothing. A walk's copy in frame memory takes its nodes from the frame, whatever the volume
// it copies.

#include <gtest/gtest.h>

#include <deque>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/LightViewVolumes.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"

namespace visit_occluders_test {

// Names the wall both in the cell's source and when the test switches it off, so the two must
// agree.
constexpr uint16_t kWallId = 950;

/// One cell x in [-10, 10] with a wall across it at x = 0, facing the west.
packer::CellGroupSource WalledCell() {
  packer::CellGroupSource group{.name = "walled"};
  packer::CellGroupCellSource hall{.name = "hall", .id = 301, .centre = {0, 0, 5}, .halfExtent = {10, 10, 5}};
  // The plane gives -x, which is positive on the west side: 6 for an eye at x = -6. The four
  // points span y from -8 to 8 and z from 1 to 9, leaving a gap to the hall's sides, floor and
  // ceiling.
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
  // The eye is at z = 5, half the height of the hall and level with the middle of the wall.
  view.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {x, 0, 5, 1});
  return view;
}

TEST(VisitOccludersTest, AnEnabledWallOfTheCellHidesWhatLiesBehindIt) {
  cells_test::PlacedGroup data{packer::LayOutCellGroup(WalledCell())};
  // A deque keeps its elements in place as it grows, which the references returned by `place` and
  // the pointers held by the entities rely on. Declared before the scene, it also outlives it.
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
  // Seen from x = -6, the wall is 6 away and reaches 4 above and below the eye. At this entity, 11
  // away, it covers 4 * 11 / 6, about 7.3, so a sphere of radius 0.2 on the axis is wholly hidden.
  entities_test::SphereDrawable& behind = place(5);
  scene.ComputeVisibility(LookEastFrom(-6), nullptr, 0, nullptr);
  EXPECT_EQ(before.draws, 1);
  EXPECT_EQ(behind.draws, 0);
  scene.SetOccluderEnabled(kWallId, false);
  scene.ComputeVisibility(LookEastFrom(-6), nullptr, 0, nullptr);
  // The counts run on from the first view: the entity before the wall goes from 1 to 2, the one
  // behind it from 0 to 1.
  EXPECT_EQ(before.draws, 2);
  EXPECT_EQ(behind.draws, 1) << "a wall switched off hides nothing";
}

TEST(VisitOccludersTest, AFrameCopyOfALastingVolumeTakesItsNodesFromTheFrame) {
  cells_test::PlacedGroup data{packer::LayOutCellGroup(WalledCell())};
  zyn::Scene scene{nullptr};
  const char* why = nullptr;
  zyn::SceneCellGroup* group = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, &why);
  ASSERT_NE(group, nullptr) << why;
  zyn::SceneCell* hall = group->GetCell(0);
  entities_test::FakeLightResource resource;
  zyn::SceneLight* light = scene.CreateSceneLight(&resource);
  zyn::ViewVolume* lasting = zyn::NewHeapViewVolume();
  lasting->SetPointOrDirection({-6, 0, 5, 1}, true);
  zyn::CullingAllocator* heap = lasting->allocator;
  // The later check on the copy's allocator means something only if the two allocators differ to
  // begin with.
  ASSERT_NE(heap, &scene.ArenaAllocator());

  // The point set above lies on the wall's front side, so there is something to carve. The result
  // is then a different volume, and the one passed in keeps its own allocator.
  zyn::ViewVolume* cut = hall->AddOccludersToViewVolume(lasting, 0, *light, &scene);
  ASSERT_NE(cut, lasting) << "the wall is carved into a copy";
  EXPECT_NE(cut->root, nullptr);
  EXPECT_EQ(cut->allocator, &scene.ArenaAllocator()) << "the frame copy is never released: its nodes are the frame's";
  EXPECT_EQ(lasting->allocator, heap);
  hall->LowerOccluderVisits();
  // The heap volume is released by hand, while the copy is left to the frame.
  zyn::ReleaseViewVolume(lasting);
  light->Release();
}

}  // namespace visit_occluders_test
