/*
 * Finds the render terrain of a placed object block, first by the block's address in a map, then
 * by the id stored in the block. The registering functions and the scene's lookups share that map
 * through one process-wide object. The map holds bare pointers and owns neither blocks nor
 * terrains.
 */
#include "engine/scene/terrain/LoadedSceneTerrains.h"

#include <cstring>
#include <unordered_map>

#include "engine/render/resources/RenderResources.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/resource/ResolveSection.h"

namespace zyn {

namespace {

/// The section type of render resources.
constexpr uint32_t kRenderResourceSectionType = 12;

class LoadedTerrainObjects final : public SceneTerrainObjects {
 public:
  IRenderTerrain* TerrainOf(const void* placedObject) override {
    if (placedObject == nullptr) return nullptr;
    // The address is tried before any byte is read, so a registered block needs no valid id.
    if (const auto built = builtTerrains.find(placedObject); built != builtTerrains.end()) return built->second;
    SceneTerrainPlacementObject object;
    std::memcpy(&object, placedObject, sizeof(object));
    ResolveSection* resources = GetResolveSection(kRenderResourceSectionType);
    // Id 0 means no terrain.
    if (object.terrainId == 0 || resources == nullptr) return nullptr;
    auto* resource = static_cast<RenderResource*>(resources->GetData(static_cast<ResolveHandle>(object.terrainId)));
    return dynamic_cast<IRenderTerrain*>(resource);
  }

  std::unordered_map<const void*, IRenderTerrain*> builtTerrains;
};

LoadedTerrainObjects& Objects() {
  // Lives for the process: the slot may hold it until exit.
  static auto* objects = new LoadedTerrainObjects();
  return *objects;
}

}  // namespace

SceneTerrainObjects& LoadedSceneTerrains() { return Objects(); }

void RegisterBuiltSceneTerrain(const void* placedObject, IRenderTerrain* terrain) {
  // Registering an address again replaces its terrain.
  Objects().builtTerrains[placedObject] = terrain;
}

void UnregisterBuiltSceneTerrain(const void* placedObject) { Objects().builtTerrains.erase(placedObject); }

}  // namespace zyn
