#include "engine/scene/terrain/LoadedSceneTerrains.h"

#include <cstring>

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
    SceneTerrainPlacementObject object;
    std::memcpy(&object, placedObject, sizeof(object));
    ResolveSection* resources = GetResolveSection(kRenderResourceSectionType);
    if (object.terrainId == 0 || resources == nullptr) return nullptr;
    auto* resource = static_cast<RenderResource*>(resources->GetData(static_cast<ResolveHandle>(object.terrainId)));
    return dynamic_cast<IRenderTerrain*>(resource);
  }
};

}  // namespace

SceneTerrainObjects& LoadedSceneTerrains() {
  // Lives for the process: the slot may hold it until exit.
  static auto* objects = new LoadedTerrainObjects();
  return *objects;
}

}  // namespace zyn
