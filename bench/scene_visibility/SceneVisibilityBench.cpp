// Each pass culls the same views of the same level in the same run. The scene's side is
// ComputeVisibility through portals and occlusion-tree jobs; the brute force tests every
// entity's bounding sphere against the six planes of each view's (widened) frustum in plain
// floats, on one thread, knowing nothing of cells.
//
// Counters: views, visible entities per view (what the scene drew), cells visited and jobs
// run per view, and "scene_only": entities the scene drew that the brute force rejects,
// which must be 0 (the portals only narrow the frustum). The terrain run places a floor of
// 85 nodes in every cell: "terrain" counts the instances drawn per view (for the view or for a
// light's shadows) and "terrain_scene_only" those with a node the view saw whose box the brute
// force rejects (0).
//
// The scene's CPU time is the whole process's, the workers' included: beside the wall time
// it shows what handing jobs over costs.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/jobs/JobSystem.h"
#include "engine/instance/drawing/Drawable.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/RenderResources.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/TerrainNode.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SceneTerrainObjects.h"
#include "engine/world/terrain/SceneTerrainCallback.h"
#include "platform/processor/PortableMath.h"
#include "tools/packer/units/CellGroupWriter.h"

namespace {

using zyn::Vector4;

constexpr int kGrid = 8;
constexpr float kCellSize = 20.0f;
constexpr float kCellHeight = 10.0f;
constexpr float kDoorHalfWidth = 4.0f;
constexpr float kDoorHeight = 6.0f;
constexpr int kEntities = 8000;
constexpr int kLights = 100;
constexpr int kViews = 48;
constexpr uint32_t kSeed = 173;
constexpr float kFieldOfView = 1.0f;
constexpr float kAspect = 16.0f / 9.0f;
constexpr float kNear = 0.5f;
constexpr float kFar = 400.0f;
/// The scene widens the field of view it culls with by this much; the brute force does too.
constexpr float kWidening = 1.05f;

/// Counts the views it was drawn in; sphere bounds round its origin.
class CountingDrawable final : public zyn::IDrawable {
 public:
  explicit CountingDrawable(float radius) : radius_(radius) {}
  void Release() override {}
  void GetBoundingVolume(zyn::BoundingVolume& out) override {
    out.kind = zyn::BoundingVolume::kSphere;
    out.centre = {0, 0, 0, 0};
    out.radius = radius_;
  }
  uint32_t GetDrawFlags() override { return 0x40; }
  uint32_t GetKind() override { return 1; }
  uint32_t GetLightMask() override { return 1; }
  void ShiftOrigin(const zyn::Vector3&) override {}
  bool SubmitSkinning(const zyn::Matrix&, const zyn::DrawFrame&) override { return false; }
  void Draw(const zyn::Matrix&, const zyn::DrawFrame&) override { drawnIn = currentView; }
  bool GetFocusPosition(zyn::Vector3&) override { return false; }
  static inline int currentView = -1;
  int drawnIn = -2;

 private:
  float radius_;
};

class PointLight final : public zyn::LightResource {
 public:
  explicit PointLight(float range) { parameters.range = range; }
  void Release() override {}
  const zyn::LightResourceParameters& GetParameters() const override { return parameters; }
  zyn::LightResourceParameters parameters;
};

/// A cell's floor: a quadtree of axis boxes this many levels below its root.
constexpr int kFloorLevels = 3;
constexpr float kFloorThickness = 0.25f;

/// Appends the node over the square and, below it, its four quarters down to `levels` more.
void AppendFloor(std::vector<zyn::TerrainNode>& out, float cx, float cy, float half, int levels) {
  const size_t at = out.size();
  out.emplace_back();
  out[at].box.axes[0] = {half, 0, 0, 0};
  out[at].box.axes[1] = {0, half, 0, 0};
  out[at].box.axes[2] = {0, 0, kFloorThickness, 0};
  out[at].box.centre = {cx, cy, 0, 0};
  const uint8_t children = levels > 0 ? 4 : 0;
  for (int q = 0; q < children; ++q) {
    const float quarter = half * 0.5f;
    AppendFloor(out, cx + ((q & 1) != 0 ? quarter : -quarter), cy + ((q & 2) != 0 ? quarter : -quarter), quarter,
                levels - 1);
  }
  out[at].SetPacking(static_cast<uint16_t>(out.size() - at), children, children == 0);
}

/// A common render terrain holding a cell's floor in the cell's own space; the draws queued
/// of its instances are counted per view.
class FloorTerrain final : public zyn::CommonRenderTerrain {
 public:
  FloorTerrain() { AppendFloor(nodes_, 0, 0, kCellSize * 0.5f, kFloorLevels); }
  void Release() override {}
  const void* GetNodeArray() const override { return nodes_.data(); }
  uint32_t GetNodeCount() const override { return static_cast<uint32_t>(nodes_.size()); }
  /// Only a draw whose nodes the view marked seen counts: one for a light's shadows alone
  /// (of a cell the view does not see) marks none.
  void QueueLitDraw(zyn::IRenderTerrainInstance*, const zyn::TerrainDrawArgs& args) override {
    const auto* flags = reinterpret_cast<const uint32_t*>(args.words[zyn::TerrainDrawArgs::kNodeFlagsArg]);
    if (flags == nullptr) return;
    for (size_t n = 0; n < nodes_.size(); ++n) {
      if ((flags[n] & zyn::TerrainDrawArgs::kNodeVisible) != 0) {
        seenIn = currentView;
        return;
      }
    }
  }
  void CollectTriangles(zyn::IRenderTerrainInstance*, zyn::CapturedModel*, const void*) override {}
  /// The sphere round the placed root box.
  Vector4 WorldSphere() const {
    const zyn::OrientedBox& box = nodes_[0].box;
    const float radius = std::sqrt(box.axes[0].x * box.axes[0].x + box.axes[1].y * box.axes[1].y +
                                   box.axes[2].z * box.axes[2].z);
    return {placedAt.x + box.centre.x, placedAt.y + box.centre.y, placedAt.z + box.centre.z, radius};
  }
  static inline int currentView = -1;
  int seenIn = -2;
  Vector4 placedAt{0, 0, 0, 0};

 private:
  std::vector<zyn::TerrainNode> nodes_;
};

/// The placed objects of the floors and their terrains, installed for the level's life.
class Floors final : public zyn::SceneTerrainObjects {
 public:
  Floors() : use_(zyn::SceneTerrainObjectsSlot(), *this) {}
  zyn::IRenderTerrain* TerrainOf(const void* object) override {
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (&objects_[i] == object) return &terrains[i];
    }
    return nullptr;
  }
  /// A placement entry naming a new floor placed at the point.
  zyn::SceneCellPlacement Add(const Vector4& at) {
    terrains.emplace_back().placedAt = at;
    objects_.emplace_back();
    zyn::SceneCellPlacement entry{};
    entry.object = &objects_.back();
    return entry;
  }
  std::deque<FloorTerrain> terrains;

 private:
  std::deque<uint32_t> objects_;
  zyn::ScopedService<zyn::SceneTerrainObjects> use_;
};

int CellIndex(int i, int j) { return j * kGrid + i; }

/// The grid: each cell opens a door into each neighbour, wound to face into its own cell, and
/// lists the two parts of its east wall beside the door as its occluder polygons.
packer::CellGroupSource GridSource() {
  packer::CellGroupSource group{.name = "grid"};
  for (int j = 0; j < kGrid; ++j) {
    for (int i = 0; i < kGrid; ++i) {
      const float cx = (static_cast<float>(i) + 0.5f) * kCellSize, cy = (static_cast<float>(j) + 0.5f) * kCellSize;
      packer::CellGroupCellSource cell{.name = "c" + std::to_string(CellIndex(i, j)),
                                       .id = static_cast<uint16_t>(500 + CellIndex(i, j)),
                                       .centre = {cx, cy, kCellHeight * 0.5f},
                                       .halfExtent = {kCellSize * 0.5f, kCellSize * 0.5f, kCellHeight * 0.5f}};
      const float h = kDoorHalfWidth, top = kDoorHeight, e = kCellSize * 0.5f;
      // The east wall beside its door, facing into the cell: the cell's occluder polygons.
      const float east = cx + e, ceiling = kCellHeight;
      cell.occluderPolygons.AddPolygon({{east, cy + e, 0}, {east, cy + h, 0}, {east, cy + h, ceiling}, {east, cy + e, ceiling}});
      cell.occluderPolygons.AddPolygon({{east, cy - h, 0}, {east, cy - e, 0}, {east, cy - e, ceiling}, {east, cy - h, ceiling}});
      if (i + 1 < kGrid) {  // east door, facing -x
        const float x = cx + e;
        cell.portals.push_back({.vertices = {{x, cy + h, 0}, {x, cy - h, 0}, {x, cy - h, top}, {x, cy + h, top}},
                                .targetCell = static_cast<int32_t>(CellIndex(i + 1, j))});
      }
      if (i > 0) {  // west door, facing +x
        const float x = cx - e;
        cell.portals.push_back({.vertices = {{x, cy - h, 0}, {x, cy + h, 0}, {x, cy + h, top}, {x, cy - h, top}},
                                .targetCell = static_cast<int32_t>(CellIndex(i - 1, j))});
      }
      if (j + 1 < kGrid) {  // north door, facing -y
        const float y = cy + e;
        cell.portals.push_back({.vertices = {{cx - h, y, 0}, {cx + h, y, 0}, {cx + h, y, top}, {cx - h, y, top}},
                                .targetCell = static_cast<int32_t>(CellIndex(i, j + 1))});
      }
      if (j > 0) {  // south door, facing +y
        const float y = cy - e;
        cell.portals.push_back({.vertices = {{cx + h, y, 0}, {cx - h, y, 0}, {cx - h, y, top}, {cx + h, y, top}},
                                .targetCell = static_cast<int32_t>(CellIndex(i, j - 1))});
      }
      group.cells.push_back(cell);
    }
  }
  return group;
}

/// A camera walking a loop through the grid at eye height, turning as it goes.
zyn::RenderParams PathView(int k) {
  const float t = 6.2831853f * static_cast<float>(k) / kViews;
  const float span = kGrid * kCellSize;
  const Vector4 eye{span * (0.5f + 0.38f * zyn::Cos(t)), span * (0.5f + 0.38f * zyn::Sin(t)), 2.5f, 1.0f};
  const float yaw = t * 3.0f;
  const Vector4 forward{zyn::Cos(yaw), zyn::Sin(yaw), 0.0f, 0.0f};
  const Vector4 right{forward.y, -forward.x, 0.0f, 0.0f};  // forward x up, up = +z
  zyn::RenderParams view;
  view.fieldOfView = kFieldOfView;
  view.aspect = kAspect;
  view.nearDistance = kNear;
  view.farDistance = kFar;
  view.camera.SetRows(right, {0, 0, 1, 0}, forward, eye);
  return view;
}

/// The six planes of a view's frustum, {n, d} with n pointing out: outside when n.p - d > r.
struct PlainFrustum {
  Vector4 planes[6];
  explicit PlainFrustum(const zyn::RenderParams& view) {
    const float* r = view.camera.m[0];
    const float* u = view.camera.m[1];
    const float* f = view.camera.m[2];
    const float* e = view.camera.m[3];
    const float t = std::tan(view.fieldOfView * kWidening * 0.5f);
    const float tx = t * view.aspect;
    auto plane = [&](float a, float b, float c) {  // normal a*right + b*up + c*forward through the eye
      Vector4 n{a * r[0] + b * u[0] + c * f[0], a * r[1] + b * u[1] + c * f[1], a * r[2] + b * u[2] + c * f[2], 0};
      const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      n = {n.x / len, n.y / len, n.z / len, 0};
      n.w = n.x * e[0] + n.y * e[1] + n.z * e[2];
      return n;
    };
    planes[0] = plane(1, 0, -tx);
    planes[1] = plane(-1, 0, -tx);
    planes[2] = plane(0, 1, -t);
    planes[3] = plane(0, -1, -t);
    const float along = f[0] * e[0] + f[1] * e[1] + f[2] * e[2];
    planes[4] = {-f[0], -f[1], -f[2], -(along + view.nearDistance)};
    planes[5] = {f[0], f[1], f[2], along + view.farDistance};
  }
  bool Keeps(const Vector4& sphere) const {
    for (const Vector4& p : planes) {
      if (p.x * sphere.x + (p.y * sphere.y + p.z * sphere.z) - p.w > sphere.w) return false;
    }
    return true;
  }
};

/// The level in a scene of its own (made after the job system, which its chains use); with
/// terrain, a device that makes the floors' render instances and a floor in every cell.
struct Level {
  explicit Level(bool withTerrain) : scene(withTerrain ? &device : nullptr) {
    const char* why = nullptr;
    zyn::SceneCellGroup* group =
        scene.CreateCellGroup(reinterpret_cast<zyn::SceneCellGroupRecord*>(bytes.get()), bytes.get(), size, &why);
    if (withTerrain && group != nullptr) {
      scene.SetTerrainCallback(&zyn::GetTerrainCallback());
      for (uint32_t c = 0; c < group->GetCellCount(); ++c) {
        zyn::SceneCell* cell = group->GetCell(c);
        Vector4 centre, half;
        cell->GetBounds(&centre, &half);
        const Vector4 at{centre.x, centre.y, 0.0f, 1.0f};
        zyn::ScenePlacementTransform transform;
        transform.effective.SetIdentity();
        transform.effective.SetTranslation({at.x, at.y, at.z, 1.0f});
        transform.placement = transform.effective;
        cell->AddPlacement(floors.Add(at), &transform, group);
      }
    }
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<float> across(0.5f, kGrid * kCellSize - 0.5f), up(0.5f, kCellHeight - 1.0f),
        radius(0.25f, 1.0f);
    for (int n = 0; n < kEntities; ++n) {
      CountingDrawable& drawable = drawables.emplace_back(radius(random));
      zyn::SceneEntity* entity = scene.CreateEntity();
      zyn::Matrix at;
      at.BuildTranslation({across(random), across(random), up(random), 1.0f});
      entity->SetMatrix(at);
      entity->SetDrawable(&drawable);
      entities.push_back(entity);
    }
    for (int n = 0; n < kLights; ++n) {
      PointLight& resource = lights.emplace_back(6.0f);
      zyn::SceneLight* light = scene.CreateSceneLight(&resource);
      zyn::Matrix at;
      at.BuildTranslation({across(random), across(random), up(random), 1.0f});
      light->SetMatrix(at);
      light->SetLightMode(0);
      light->SetEnabled(true);
    }
  }
  static std::unique_ptr<uint8_t[]> Lay(size_t* size) {
    packer::ByteLayout layout = packer::LayOutCellGroup(GridSource());
    *size = layout.bytes.size();
    auto bytes = std::unique_ptr<uint8_t[]>(new uint8_t[*size]);
    std::memcpy(bytes.get(), layout.bytes.data(), *size);
    layout.FixUpPointers(bytes.get());
    return bytes;
  }
  size_t size = 0;
  std::unique_ptr<uint8_t[]> bytes = Lay(&size);
  std::deque<CountingDrawable> drawables;
  std::deque<PointLight> lights;
  std::vector<zyn::SceneEntity*> entities;
  Floors floors;
  zyn::NullRenderDevice device;
  zyn::Scene scene;
};

void StartWorkers(int workers) {
  unsetenv("VALLORN_JOB_WORKERS");
  const uint32_t logical = workers == 0 ? 1u : static_cast<uint32_t>(workers) + 3u;
  zyn::InitJobSystemWithCounts(true, logical, logical, 1);
}

void CullLevel(benchmark::State& state, bool withTerrain) {
  const int workers = static_cast<int>(state.range(0));
  StartWorkers(workers);
  {
    Level level(withTerrain);
    std::vector<zyn::RenderParams> views;
    for (int k = 0; k < kViews; ++k) views.push_back(PathView(k));
    const zyn::VisibilityFigures before = level.scene.ViewState().figures;
    for (auto _ : state) {
      for (int k = 0; k < kViews; ++k) {
        CountingDrawable::currentView = k;
        FloorTerrain::currentView = k;
        level.scene.ComputeVisibility(views[k], nullptr, 0, nullptr);
      }
    }
    // The last pass against the brute force: nothing drawn that it rejects.
    uint64_t sceneOnly = 0;
    for (size_t n = 0; n < level.entities.size(); ++n) {
      const int k = level.drawables[n].drawnIn;
      if (k < 0) continue;
      if (!PlainFrustum(views[k]).Keeps(level.entities[n]->WorldBounds().sphere)) ++sceneOnly;
    }
    const zyn::VisibilityFigures& after = level.scene.ViewState().figures;
    const double culled = static_cast<double>(after.views - before.views);
    auto perView = [&](zyn::VisibilityFigures::Count kind) {
      return static_cast<double>(after.sums[kind] - before.sums[kind]) / culled;
    };
    state.counters["views"] = static_cast<double>(kViews);
    state.counters["visible"] = perView(zyn::VisibilityFigures::kEntities);
    state.counters["cells"] = perView(zyn::VisibilityFigures::kCells);
    state.counters["jobs"] = perView(zyn::VisibilityFigures::kJobs);
    state.counters["scene_only"] = static_cast<double>(sceneOnly);
    if (withTerrain) {
      uint64_t terrainSceneOnly = 0;
      for (const FloorTerrain& floor : level.floors.terrains) {
        if (floor.seenIn >= 0 && !PlainFrustum(views[floor.seenIn]).Keeps(floor.WorldSphere())) ++terrainSceneOnly;
      }
      state.counters["terrain"] = perView(zyn::VisibilityFigures::kTerrain);
      state.counters["terrain_scene_only"] = static_cast<double>(terrainSceneOnly);
    }
  }
  zyn::ShutdownJobSystem();
}

void BM_SceneVisibility(benchmark::State& state) { CullLevel(state, false); }
BENCHMARK(BM_SceneVisibility)->ArgName("workers")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BruteForceFrustum(benchmark::State& state) {
  StartWorkers(0);
  {
    Level level(false);
    std::vector<Vector4> spheres;
    for (zyn::SceneEntity* entity : level.entities) spheres.push_back(entity->WorldBounds().sphere);
    std::vector<PlainFrustum> frusta;
    for (int k = 0; k < kViews; ++k) frusta.emplace_back(PathView(k));
    uint64_t kept = 0;
    for (auto _ : state) {
      kept = 0;
      for (const PlainFrustum& frustum : frusta) {
        for (const Vector4& sphere : spheres) kept += frustum.Keeps(sphere) ? 1u : 0u;
      }
      benchmark::DoNotOptimize(kept);
    }
    state.counters["views"] = static_cast<double>(kViews);
    state.counters["visible"] = static_cast<double>(kept) / kViews;
  }
  zyn::ShutdownJobSystem();
}
void BM_SceneVisibilityWithTerrain(benchmark::State& state) { CullLevel(state, true); }
BENCHMARK(BM_SceneVisibilityWithTerrain)->ArgName("workers")->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(7)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BruteForceFrustum)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
