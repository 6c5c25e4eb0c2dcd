// A view's jobs on several workers at once: the occlusion-tree batches of one crowded cell
// store the entities' LOD distances side by side, a traversal job merges into a cell's
// volume under its lock, lights' batches, dynamic-entity and shadow jobs read the same
// entities, the node jobs of a large terrain instance's blocks mark its nodes side by side,
// and the view keeps the same entities and terrain at every worker count.

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/instance/drawing/Drawable.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/visibility/SceneViewState.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/scene/entities/EntityFixtures.h"
#include "tests/engine/scene/terrain/TerrainFixtures.h"
#include "tests/engine/scene/visibility/TerrainDrawFixtures.h"

namespace {

/// A sphere drawable that counts its draws.
class Ball final : public zyn::IDrawable {
 public:
  void Release() override {}
  void GetBoundingVolume(zyn::BoundingVolume& out) override {
    out.kind = zyn::BoundingVolume::kSphere;
    out.centre = {0, 0, 0, 0};
    out.radius = 0.25f;
  }
  uint32_t GetDrawFlags() override { return flags; }
  uint32_t GetKind() override { return 1; }
  uint32_t GetLightMask() override { return 1; }
  void ShiftOrigin(const zyn::Vector3&) override {}
  bool SubmitSkinning(const zyn::Matrix&, const zyn::DrawFrame&) override { return false; }
  void Draw(const zyn::Matrix&, const zyn::DrawFrame&) override { ++draws; }
  bool GetFocusPosition(zyn::Vector3&) override { return false; }
  int draws = 0;
  /// Lit draw kind; bit 0 casts shadows.
  uint32_t flags = 0x40;
};

zyn::RenderParams LookAlongX(float x, float sign) {
  zyn::RenderParams view;
  view.fieldOfView = 1.2f;
  view.nearDistance = 0.5f;
  view.farDistance = 500.0f;
  view.camera.SetRows({0, -sign, 0, 0}, {0, 0, 1, 0}, {sign, 0, 0, 0}, {x, 0, 1.5f, 1});
  return view;
}

/// The built-in cells: every entity in the default cell's one bin, a door from it into the
/// exterior cell.
struct Crowd {
  /// Mixed: every second entity casts shadows and every third takes no scene lights.
  explicit Crowd(uint32_t count, bool mixed = false) {
    for (uint32_t n = 0; n < count; ++n) {
      Ball& ball = balls.emplace_back();
      if (mixed && n % 2 == 0) ball.flags |= zyn::EntityCullData::kCastsShadows;
      zyn::SceneEntity* entity = scene.CreateEntity();
      if (mixed && n % 3 == 0) entity->SetLightMode(2);
      zyn::Matrix at;
      at.BuildTranslation({static_cast<float>(n % 40) - 20.0f, static_cast<float>(n / 40) - 10.0f, 1.5f, 1.0f});
      entity->SetMatrix(at);
      entity->SetDrawable(&ball);
    }
    zyn::SceneCell* inside = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup)->GetCell(0);
    zyn::SceneCell* outside = scene.GetCellGroup(zyn::SceneCellGroup::kExteriorGroup)->GetCell(0);
    const zyn::Vector4 door[] = {{10, 1, 0, 1}, {10, -1, 0, 1}, {10, -1, 3, 1}, {10, 1, 3, 1}};
    inside->CreateDynamicPortal(outside, door, 4, 0);
  }
  std::vector<int> Draws() const {
    std::vector<int> draws;
    for (const Ball& b : balls) draws.push_back(b.draws);
    return draws;
  }
  /// A lamp over the crowd casting shadows; mode 2 is a static one.
  void AddLamp(float x, int32_t mode) {
    entities_test::FakeLightResource& resource = resources.emplace_back(0, 12.0f);
    zyn::SceneLight* lamp = scene.CreateSceneLight(&resource);
    lamp->SetMatrix(entities_test::At(x, 0, 1.5f));
    lamp->SetLightMode(mode);
    lamp->SetEnabled(true);
    lamp->SetShadowsEnabled(true);
  }
  std::deque<Ball> balls;
  std::deque<entities_test::FakeLightResource> resources;
  zyn::Scene scene{nullptr};
};

TEST(ParallelVisibilityTest, ACrowdedCellsBatchesRunTogetherAndKeepTheSameEntities) {
  std::vector<std::vector<int>> results;
  for (const uint32_t workers : {0u, 1u, 4u, 7u}) {
    jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers));
    Crowd crowd(900);  // four batches of 256, 256, 256 and 132
    for (int round = 0; round < 4; ++round) {
      crowd.scene.ComputeVisibility(LookAlongX(-22, 1), nullptr, 0, nullptr);
      crowd.scene.ComputeVisibility(LookAlongX(-21, 1), nullptr, 0, nullptr);
    }
    const zyn::VisibilityFigures& figures = crowd.scene.ViewState().figures;
    EXPECT_EQ(figures.views, 8u);
    EXPECT_EQ(figures.maxima[zyn::VisibilityFigures::kCells], 2u) << "the default cell and the exterior cell";
    results.push_back(crowd.Draws());
  }
  for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "run " << i;
  int seen = 0;
  for (int d : results[0]) seen += d != 0;
  EXPECT_GT(seen, 100);
  EXPECT_LT(seen, 900);
}

/// The placed object of the large instance: static data, whose address fits the placement's
/// 32-bit word without the low heap (which the thread checker's builds do not have).
uint32_t largeObject[4] = {};

/// Names the large tree's terrain for its placed object, installed for the test's life.
class LargeTerrain final : public zyn::SceneTerrainObjects {
 public:
  LargeTerrain() : terrain_(terrain_test::Tree({4, 8, 8, 8})), use_(zyn::SceneTerrainObjectsSlot(), *this) {}
  zyn::IRenderTerrain* TerrainOf(const void* object) override { return object == largeObject ? &terrain_ : nullptr; }
  zyn::SceneCellPlacement Entry() const {
    zyn::SceneCellPlacement entry{};
    entry.object = largeObject;
    return entry;
  }

 private:
  terrain_test::TreeTerrain terrain_;
  zyn::ScopedService<zyn::SceneTerrainObjects> use_;
};

TEST(ParallelVisibilityTest, TheBlocksOfALargeTerrainInstanceAreMarkedTogetherAndDrawnOnce) {
  std::vector<uint64_t> jobs;
  std::vector<std::vector<uint16_t>> lightMasks;
  for (const uint32_t workers : {0u, 1u, 4u, 7u}) {
    jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers));
    LargeTerrain terrain;
    visibility_test::TerrainDrawDevice device;
    std::deque<entities_test::FakeLightResource> resources;
    zyn::Scene scene{&device};
    scene.SetTerrainCallback(&zyn::GetTerrainCallback());
    zyn::SceneCellGroup* global = scene.GetCellGroup(zyn::SceneCellGroup::kGlobalGroup);
    // 2341 nodes: the root's four children of 585 become blocks of their own.
    zyn::SceneTerrainInstance& record = global->GetCell(0)->AddPlacement(terrain.Entry(), nullptr, global);
    ASSERT_EQ(record.blocks.size(), 4u);
    // A lamp over part of the terrain: its bit is marked in every block's jobs at once.
    zyn::SceneLight* lamp = scene.CreateSceneLight(&resources.emplace_back(0, 20.0f));
    lamp->SetMatrix(entities_test::At(-40, 0, 1.5f));
    lamp->SetLightMode(0);  // dynamic: linked to the terrain by its nodes' masks
    lamp->SetEnabled(true);
    auto* instance = static_cast<visibility_test::CountingTerrainInstance*>(record.renderInstance);
    for (int round = 0; round < 4; ++round) scene.ComputeVisibility(LookAlongX(-100, 1), nullptr, 0, nullptr);
    EXPECT_EQ(instance->draws, 4) << workers << " workers";
    jobs.push_back(scene.ViewState().figures.sums[zyn::VisibilityFigures::kJobs]);
    lightMasks.push_back(instance->nodeLightMasks);
    lamp->Release();
  }
  for (size_t i = 1; i < jobs.size(); ++i) EXPECT_EQ(jobs[i], jobs[0]) << "run " << i;
  for (size_t i = 1; i < lightMasks.size(); ++i) EXPECT_EQ(lightMasks[i], lightMasks[0]) << "run " << i;
  ASSERT_FALSE(lightMasks[0].empty()) << "the lamp lights the instance";
  size_t lit = 0;
  for (size_t at = 0; at < lightMasks[0].size(); at += zyn::TerrainDrawArgs::kNodeLightWords) {
    lit += (lightMasks[0][at] & 1u) != 0 ? 1 : 0;
  }
  EXPECT_GT(lit, 0u);
  EXPECT_LT(lit, lightMasks[0].size() / zyn::TerrainDrawArgs::kNodeLightWords) << "the lamp reaches part of it";
}

TEST(ParallelVisibilityTest, LightsBatchesOverACrowdRunTogetherAndDrawTheSameEntities) {
  std::vector<std::vector<int>> results;
  for (const uint32_t workers : {0u, 1u, 4u, 7u}) {
    jobtest::ScopedJobSystem system(jobtest::LogicalForWorkers(workers));
    Crowd crowd(900, true);
    crowd.AddLamp(-10, 2);
    crowd.AddLamp(5, 0);
    for (int round = 0; round < 3; ++round) crowd.scene.ComputeVisibility(LookAlongX(-22, 1), nullptr, 0, nullptr);
    results.push_back(crowd.Draws());
  }
  for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]) << "run " << i;
}

}  // namespace
