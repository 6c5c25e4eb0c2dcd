/*
 * Sets up the world's scene, light manager and streaming manager, in that order; the steps after
 * Create run whether or not it made a scene.
 */
#include "engine/world/WorldUnitsInit.h"

#include "engine/world/SceneTerrainCallback.h"
#include "engine/world/WorldLightManager.h"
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
