// The lights' side of terrain linking as the scene's lights answer it: a light that links
// objects reaches terrain with its own light volume.

#include "engine/scene/terrain/SceneTerrainLights.h"

#include "engine/scene/entities/SceneLight.h"

namespace zyn {

namespace {

class SceneLightVolumes final : public SceneTerrainLights {
 public:
  const BasicCullingVolume* ObjectLinkingVolume(SceneLight& light) override {
    return light.LinksObjects() ? &light.Volume() : nullptr;
  }
};

}  // namespace

ServiceSlot<SceneTerrainLights>& SceneTerrainLightsSlot() {
  static SceneLightVolumes lights;
  static ServiceSlot<SceneTerrainLights> slot(lights);
  return slot;
}

}  // namespace zyn
