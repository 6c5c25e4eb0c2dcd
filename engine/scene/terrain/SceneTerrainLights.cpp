#include "engine/scene/terrain/SceneTerrainLights.h"

namespace zyn {

namespace {

class NoSceneTerrainLights final : public SceneTerrainLights {
 public:
  const BasicCullingVolume* ObjectLinkingVolume(SceneLight&) override { return nullptr; }
};

}  // namespace

ServiceSlot<SceneTerrainLights>& SceneTerrainLightsSlot() {
  static NoSceneTerrainLights least;
  static ServiceSlot<SceneTerrainLights> slot(least);
  return slot;
}

}  // namespace zyn
