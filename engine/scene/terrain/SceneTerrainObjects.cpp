/*
 * Supplies the slot's default answer, null for every object, with which
 * SceneTerrainInstance::Place keeps neither a render terrain nor nodes.
 */
#include "engine/scene/terrain/SceneTerrainObjects.h"

namespace zyn {

namespace {

class NoSceneTerrainObjects final : public SceneTerrainObjects {
 public:
  IRenderTerrain* TerrainOf(const void*) override { return nullptr; }
};

}  // namespace

ServiceSlot<SceneTerrainObjects>& SceneTerrainObjectsSlot() {
  static NoSceneTerrainObjects least;
  static ServiceSlot<SceneTerrainObjects> slot(least);
  return slot;
}

}  // namespace zyn
