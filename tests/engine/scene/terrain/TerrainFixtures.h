#pragma once
// Terrain for the scene's tests: node trees of axis boxes built level by level (each child
// a slab of its parent along x), a common render terrain that holds such a tree and counts
// the nodes captured from it, the placement objects that name them, lights with the volumes
// they reach, and terrain resources with shared placements as design data.
//
//   terrain_test::Terrains terrains;                       // installed as the scene's objects
//   const zyn::SceneCellPlacement entry = terrains.Add(terrain_test::Tree({8, 8, 8, 8}));
//   terrain_test::Lights lights;                           // installed as the lights' volumes
//   zyn::SceneLight* lamp = lights.Sphere({0, 0, 0}, 5);

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/TerrainNode.h"
#include "engine/scene/terrain/SceneTerrainLights.h"
#include "engine/scene/terrain/SceneTerrainObjects.h"
#include "engine/scene/terrain/SceneTerrainResource.h"
#include "tests/engine/resource/RecordingSection.h"

namespace terrain_test {

/// Half the x extent of a tree's root box.
inline constexpr float kRootHalfWidth = 64.0f;

inline void AppendLevel(std::vector<zyn::TerrainNode>& out, const std::vector<uint32_t>& fanouts, size_t level,
                        float centreX, float halfX) {
  const size_t at = out.size();
  out.emplace_back();
  out[at].box.axes[0] = {halfX, 0.0f, 0.0f, 0.0f};
  out[at].box.axes[1] = {0.0f, 1.0f, 0.0f, 0.0f};
  out[at].box.axes[2] = {0.0f, 0.0f, 1.0f, 0.0f};
  out[at].box.centre = {centreX, 0.0f, 0.0f, 0.0f};
  const uint32_t children = level < fanouts.size() ? fanouts[level] : 0;
  const float childHalf = children != 0 ? halfX / static_cast<float>(children) : 0.0f;
  for (uint32_t c = 0; c < children; ++c) {
    AppendLevel(out, fanouts, level + 1, centreX - halfX + static_cast<float>(2 * c + 1) * childHalf, childHalf);
  }
  out[at].SetPacking(static_cast<uint16_t>(out.size() - at), static_cast<uint8_t>(children), children == 0);
}

/// A tree whose nodes at depth d have fanouts[d] children; the root spans x in
/// [-kRootHalfWidth, kRootHalfWidth], y and z in [-1, 1].
inline std::vector<zyn::TerrainNode> Tree(const std::vector<uint32_t>& fanouts) {
  std::vector<zyn::TerrainNode> nodes;
  AppendLevel(nodes, fanouts, 0, 0.0f, kRootHalfWidth);
  return nodes;
}

/// A common render terrain with no groups that holds a node tree.
class TreeTerrain final : public zyn::CommonRenderTerrain {
 public:
  explicit TreeTerrain(std::vector<zyn::TerrainNode> tree) : nodes(std::move(tree)) {}
  ~TreeTerrain() override = default;
  void Release() override {}
  const void* GetNodeArray() const override { return nodes.empty() ? nullptr : nodes.data(); }
  uint32_t GetNodeCount() const override { return static_cast<uint32_t>(nodes.size()); }
  void QueueLitDraw(zyn::IRenderTerrainInstance*, const zyn::TerrainDrawArgs&) override {}
  /// Counts the node and keeps the world matrix it is placed by.
  void CollectTriangles(zyn::IRenderTerrainInstance* instance, zyn::CapturedModel*, const void*) override {
    ++collected;
    lastWorld = static_cast<zyn::CommonRenderTerrainInstance*>(instance)->GetWorldMatrix();
  }
  std::vector<zyn::TerrainNode> nodes;
  uint32_t collected = 0;
  zyn::Matrix lastWorld{};
};

/// The placement objects of the tests and the terrains they name, installed for the fixture's life.
class Terrains final : public zyn::SceneTerrainObjects {
 public:
  Terrains() : use_(zyn::SceneTerrainObjectsSlot(), *this) {}
  zyn::IRenderTerrain* TerrainOf(const void* object) override {
    const auto it = byObject_.find(object);
    return it != byObject_.end() ? it->second : nullptr;
  }
  /// A placement entry whose object names a terrain holding the tree.
  zyn::SceneCellPlacement Add(std::vector<zyn::TerrainNode> tree, uint32_t firstWord = 0) {
    terrains_.push_back(std::make_unique<TreeTerrain>(std::move(tree)));
    objects_.push_back(std::make_unique<uint32_t[]>(4));
    byObject_[objects_.back().get()] = terrains_.back().get();
    zyn::SceneCellPlacement entry{};
    entry.object = objects_.back().get();
    entry.words[0] = firstWord;
    return entry;
  }
  TreeTerrain& Last() { return *terrains_.back(); }
  /// The object of loaded data (a placement the writer made) names a terrain holding the tree.
  void Map(const void* object, std::vector<zyn::TerrainNode> tree) {
    terrains_.push_back(std::make_unique<TreeTerrain>(std::move(tree)));
    byObject_[object] = terrains_.back().get();
  }

 private:
  std::vector<std::unique_ptr<TreeTerrain>> terrains_;
  std::vector<std::unique_ptr<uint32_t[]>> objects_;
  std::map<const void*, zyn::IRenderTerrain*> byObject_;
  zyn::ScopedService<zyn::SceneTerrainObjects> use_;
};

/// Lights as bare handles with the volumes they reach, installed for the fixture's life.
class Lights final : public zyn::SceneTerrainLights {
 public:
  Lights() : use_(zyn::SceneTerrainLightsSlot(), *this) {}
  const zyn::BasicCullingVolume* ObjectLinkingVolume(zyn::SceneLight& light) override {
    const auto it = volumes_.find(&light);
    return it != volumes_.end() ? &it->second : nullptr;
  }
  /// A light whose volume is the sphere.
  zyn::SceneLight* Sphere(const zyn::Vector4& centre, float radius) {
    handles_.push_back(std::make_unique<int>(0));
    auto* light = reinterpret_cast<zyn::SceneLight*>(handles_.back().get());
    zyn::BasicCullingVolume& volume = volumes_[light];
    volume.sphere = {centre.x, centre.y, centre.z, radius};
    volume.kind = zyn::kVolumeSphere;
    return light;
  }
  /// A light that links no objects.
  zyn::SceneLight* Unlinking() {
    handles_.push_back(std::make_unique<int>(0));
    return reinterpret_cast<zyn::SceneLight*>(handles_.back().get());
  }
  const zyn::BasicCullingVolume& VolumeOf(zyn::SceneLight* light) { return volumes_.at(light); }

 private:
  std::vector<std::unique_ptr<int>> handles_;
  std::map<zyn::SceneLight*, zyn::BasicCullingVolume> volumes_;
  zyn::ScopedService<zyn::SceneTerrainLights> use_;
};

/// Terrain resources as design data under their ids: a kind word, a part table and shared
/// placements, with the words that decide whether the scene sets up their shared terrain.
class TerrainResources {
 public:
  struct Resource {
    uint32_t kind = zyn::SceneTerrainResource::kSharedTerrainKind;
    uint32_t partCount = 3;
    uint8_t reserved12 = 0;
    std::vector<zyn::SceneCellPlacement> shared = {};
  };
  void Add(uint32_t id, const Resource& resource) {
    const auto size = static_cast<uint32_t>(sizeof(zyn::SceneTerrainResource) + sizeof(zyn::SceneTerrainPartTable) +
                                            resource.shared.size() * sizeof(zyn::SceneCellPlacement));
    bool existed = false;
    designData_.AllocateTyped(id, 0, 0, size, &existed);
    auto* bytes = static_cast<uint8_t*>(designData_.GetData(static_cast<zyn::ResolveHandle>(id)));
    std::memset(bytes, 0, size);
    auto* head = reinterpret_cast<zyn::SceneTerrainResource*>(bytes);
    auto* parts = reinterpret_cast<zyn::SceneTerrainPartTable*>(bytes + sizeof *head);
    auto* shared = reinterpret_cast<zyn::SceneCellPlacement*>(bytes + sizeof *head + sizeof *parts);
    head->kind = resource.kind;
    head->parts = parts;
    head->reserved12 = resource.reserved12;
    parts->partCount = resource.partCount;
    parts->sharedPlacementCount = static_cast<uint32_t>(resource.shared.size());
    parts->sharedPlacements = resource.shared.empty() ? nullptr : shared;
    for (size_t i = 0; i < resource.shared.size(); ++i) shared[i] = resource.shared[i];
    designData_.Construct(static_cast<zyn::ResolveHandle>(id), zyn::ResolveSectionRecord{});
  }

 private:
  zyn::DTPDataSection designData_;
  zyn::test::ScopedSectionHandler handler_{kDesignDataSection, &designData_};
  static constexpr uint32_t kDesignDataSection = 7;
};

}  // namespace terrain_test
