/*
 * Prepares and creates the scene, hooks in the terrain callback, then makes the light manager and
 * the IMF streaming manager.
 */
#include "engine/world/frame/WorldUnitsInit.h"

#include "engine/world/terrain/SceneTerrainCallback.h"
#include "engine/world/lights/WorldLightManager.h"
#include "engine/world/WorldScene.h"

namespace zyn {

void InitWorldUnits(ImfStreamingManager::Mode imfMode) {
  WorldScene& scene = WorldSceneSlot().Get();
  scene.PrepareMemory();
  scene.Create();
  scene.InstallTerrainCallback(GetTerrainCallback());
  CreateWorldLightManager();
  CreateImfStreamingManager(imfMode);
}

}  // namespace zyn
