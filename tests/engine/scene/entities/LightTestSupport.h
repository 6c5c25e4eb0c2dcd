#pragma once
// A scene with the yard and the annex for the light tests: lights made from their own
// resources at a point, drawables that outlive the scene, and the cells by name.
//
//   SceneLight* light = MakeLight(0, 5.0f, {7, 0, 2}, /*mode=*/0);   // dynamic, enabled

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"

namespace entities_test {

struct Point {
  float x, y, z;
};

class LightSceneTest : public ::testing::Test {
 protected:
  zyn::SceneCellGroup* Load(cells_test::PlacedGroup& data) {
    const char* why = nullptr;
    zyn::SceneCellGroup* group = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, &why);
    EXPECT_NE(group, nullptr) << (why != nullptr ? why : "");
    return group;
  }
  void LoadYard() { yard = Load(yardData); }
  void LoadAnnex() { annex = Load(annexData); }
  zyn::SceneCell* West() const { return yard->GetCell(0); }
  zyn::SceneCell* East() const { return yard->GetCell(1); }
  zyn::SceneCell* Cellar() const { return yard->GetCell(2); }
  zyn::SceneCell* AnnexCell() const { return annex->GetCell(0); }

  /// A light of its own resource, placed; enabled unless told not to be.
  zyn::SceneLight* MakeLight(uint32_t kind, float range, const Point& at, int32_t mode, bool enable = true) {
    FakeLightResource& resource = resources.emplace_back(kind, range);
    zyn::SceneLight* light = scene.CreateSceneLight(&resource);
    light->SetMatrix(At(at.x, at.y, at.z));
    light->SetLightMode(mode);
    if (enable) light->SetEnabled(true);
    return light;
  }
  /// An entity of a sphere drawable with the kind flags, placed and with its light mode.
  zyn::SceneEntity* MakeEntity(const Point& at, float radius, int32_t mode, uint32_t flags = kTakesLights) {
    SphereDrawable& drawable = drawables.emplace_back(zyn::Vector3{0, 0, 0, 0}, radius, flags);
    zyn::SceneEntity* entity = scene.CreateEntity();
    entity->SetLightMode(mode);
    entity->SetMatrix(At(at.x, at.y, at.z));
    entity->SetDrawable(&drawable);
    return entity;
  }
  static std::vector<int16_t> Ids(const std::vector<zyn::SceneCell*>& cells) {
    std::vector<int16_t> ids;
    for (const zyn::SceneCell* cell : cells) ids.push_back(cell->GetId());
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  template <typename T>
  static bool Lists(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

  cells_test::PlacedGroup yardData{packer::LayOutCellGroup(Yard())};
  cells_test::PlacedGroup annexData{packer::LayOutCellGroup(Annex())};
  std::deque<FakeLightResource> resources;
  std::deque<SphereDrawable> drawables;
  zyn::Scene scene{nullptr};
  zyn::SceneCellGroup* yard = nullptr;
  zyn::SceneCellGroup* annex = nullptr;
};

}  // namespace entities_test
