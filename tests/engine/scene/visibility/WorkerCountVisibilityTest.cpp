// The same views of the yard give the same visible entities, lit and shadowed by the same
// lights, and the same terrain draws whether the culling jobs run on the adding thread, on
// one worker or on several, and requests queued during a view keep their order. (Loaded cell groups need the low heap, so this runs beside the other scene
// tests; the threaded checks of the jobs' shared words are in the job tests.)

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/visibility/VisibilityRequest.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/engine/scene/entities/EntityFixtures.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"
#include "tests/engine/scene/visibility/LightingFixtures.h"
#include "tests/engine/scene/visibility/TerrainDrawFixtures.h"

namespace {

using entities_test::SphereDrawable;
using zyn::SceneLight;

zyn::RenderParams LookAlongX(float x, float y, float z, float sign) {
  zyn::RenderParams view;
  view.fieldOfView = 1.2f;
  view.nearDistance = 0.5f;
  view.farDistance = 500.0f;
  view.camera.SetRows({0, -sign, 0, 0}, {0, 0, 1, 0}, {sign, 0, 0, 0}, {x, y, z, 1});
  return view;
}

/// Lit draw kind and casting shadows.
constexpr uint32_t kLitCaster = entities_test::kTakesLights | zyn::EntityCullData::kCastsShadows;

/// The yard with a grid of small entities over both cells and the cellar, every third of
/// them taking no scene lights, lit by a sun, a static lamp and a dynamic lamp with shadows,
/// and a terrain tree placed in each of its cells.
struct GridYard {
  GridYard() {
    const char* why = nullptr;
    group = scene.CreateCellGroup(data.record(), data.bytes.get(), data.size, &why);
    EXPECT_NE(group, nullptr) << (why != nullptr ? why : "");
    scene.SetTerrainCallback(&zyn::GetTerrainCallback());
    const float placedAt[] = {0, 60, -40};
    for (uint32_t c = 0; c < group->GetCellCount(); ++c) {
      zyn::ScenePlacementTransform transform;
      transform.effective.SetIdentity();
      transform.effective.SetTranslation({placedAt[c], 0, 0, 1});
      transform.placement = transform.effective;
      zyn::SceneTerrainInstance& record =
          group->GetCell(c)->AddPlacement(terrains.Add(terrain_test::Tree({4, 2})), &transform, group);
      instances.push_back(static_cast<visibility_test::CountingTerrainInstance*>(record.renderInstance));
    }
    uint32_t n = 0;
    for (float x = -48; x < 30; x += 1.5f) {
      for (float y = -9; y < 10; y += 1.5f) {
        SphereDrawable& drawable = drawables.emplace_back(zyn::Vector3{0, 0, 0, 0}, 0.2f, kLitCaster);
        zyn::SceneEntity* entity = scene.CreateEntity();
        entity->SetLightMode(n++ % 3 == 0 ? kStaticMode : 0);
        entity->SetMatrix(entities_test::At(x, y, 1.5f));
        entity->SetDrawable(&drawable);
      }
    }
    AddLight(SceneLight::kDirectional, 4.0f, entities_test::At(0, 0, 50), kStaticMode, true);
    AddLight(0, 6.0f, entities_test::At(-4, 2, 1.5f), kStaticMode, true);
    AddLight(0, 8.0f, entities_test::At(15, -3, 1.5f), 0, true);
  }
  void AddLight(uint32_t kind, float range, const zyn::Matrix& at, int32_t mode, bool shadows) {
    lighting_test::MakeShadowingLight(scene, resources, kind, range, at, mode, shadows);
  }
  /// Per entity: its draws as seen, those with lights, those with shadow lights.
  std::vector<int> Draws() const {
    std::vector<int> draws;
    for (const SphereDrawable& d : drawables) {
      draws.push_back(d.visibleDraws);
      draws.push_back(d.litDraws);
      draws.push_back(d.shadowDraws);
    }
    return draws;
  }
  std::vector<int> TerrainDraws() const {
    std::vector<int> draws;
    for (const visibility_test::CountingTerrainInstance* instance : instances) draws.push_back(instance->draws);
    return draws;
  }
  static constexpr int32_t kStaticMode = 2;
  terrain_test::Terrains terrains;
  // The scene goes first: its cells, entities and lights still use these.
  lighting_test::LightingDevice device;
  cells_test::PlacedGroup data{packer::LayOutCellGroup(entities_test::Yard())};
  std::deque<entities_test::FakeLightResource> resources;
  std::deque<SphereDrawable> drawables;
  zyn::Scene scene{&device};
  zyn::SceneCellGroup* group = nullptr;
  std::vector<visibility_test::CountingTerrainInstance*> instances;
};

/// A view that asks for a second view of its own while it is culled.
class Reflection final : public zyn::VisibilityCallbacks {
 public:
  Reflection(zyn::Scene& scene, std::vector<int>* order) : scene_(scene), order_(order) {}
  void BeginView(zyn::RenderParams*) override {
    order_->push_back(1);
    scene_.ComputeVisibility(LookAlongX(25, 0, 1.5f, -1), nullptr, 0, &inner_);
  }
  void EndView() override {}

 private:
  struct Inner final : zyn::VisibilityCallbacks {
    void BeginView(zyn::RenderParams*) override { order->push_back(2); }
    void EndView() override {}
    std::vector<int>* order = nullptr;
  };
  zyn::Scene& scene_;
  std::vector<int>* order_;

 public:
  Inner inner_;
};

TEST(WorkerCountVisibilityTest, TheVisibleSetDoesNotDependOnTheWorkerCount) {
  std::vector<std::vector<int>> results;
  std::vector<std::vector<int>> terrain;
  std::vector<uint64_t> cells;
  std::vector<uint64_t> jobs;
  for (const uint32_t workers : {0u, 1u, 4u, 7u}) {
    jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers));
    GridYard yard;
    std::vector<int> order;
    Reflection reflection(yard.scene, &order);
    reflection.inner_.order = &order;
    for (int round = 0; round < 3; ++round) {
      yard.scene.ComputeVisibility(LookAlongX(0, 0, 1.5f, 1), nullptr, 0, nullptr);
      yard.scene.ComputeVisibility(LookAlongX(-2, 3, 1.5f, 1), nullptr, 0, &reflection);
      yard.scene.ComputeVisibility(LookAlongX(25, 0, 1.5f, -1), nullptr, 0, nullptr);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2, 1, 2})) << workers << " workers";
    results.push_back(yard.Draws());
    terrain.push_back(yard.TerrainDraws());
    cells.push_back(yard.scene.ViewState().figures.sums[zyn::VisibilityFigures::kCells]);
    jobs.push_back(yard.scene.ViewState().figures.sums[zyn::VisibilityFigures::kJobs]);
  }
  for (size_t i = 1; i < results.size(); ++i) {
    EXPECT_EQ(results[i], results[0]) << "run " << i;
    EXPECT_EQ(terrain[i], terrain[0]) << "run " << i;
    EXPECT_EQ(cells[i], cells[0]) << "run " << i;
    EXPECT_EQ(jobs[i], jobs[0]) << "run " << i;
  }
  int terrainDraws = 0;
  for (int d : terrain[0]) terrainDraws += d;
  EXPECT_GT(terrainDraws, 0) << "the views draw terrain";
  int seen = 0, lit = 0, shadowing = 0;
  for (size_t i = 0; i < results[0].size(); i += 3) {
    seen += results[0][i] != 0;
    lit += results[0][i + 1] != 0;
    shadowing += results[0][i + 2] != 0;
  }
  EXPECT_GT(seen, 20) << "the views see a good part of the grid";
  EXPECT_LT(seen, static_cast<int>(results[0].size() / 3)) << "and not all of it";
  EXPECT_GT(lit, 20) << "the lights reach many of them";
  EXPECT_GT(shadowing, 5) << "and draw some into their shadow maps";
}

}  // namespace
