#pragma once
// The terrain loader's answer to the scene: a cell placement's object names the render
// terrain loaded under its resource id, which the render-resource section built.
//
//   zyn::SceneTerrainObjectsSlot().Install(zyn::LoadedSceneTerrains());   // at the world scene's start
//
// Called on the scene's thread only.

#include <cstdint>

#include "engine/scene/terrain/SceneTerrainObjects.h"

namespace zyn {

/// The 16-byte object block of a terrain placement: the render terrain's resource id, then
/// words the loader does not read.
struct SceneTerrainPlacementObject {
  uint32_t terrainId;
  uint32_t unused[3];
};
static_assert(sizeof(SceneTerrainPlacementObject) == 16);

/// The process's loader answer: the terrain built at run time that the placed object block
/// was registered with, else the loaded render terrain of the object's id, or null (none
/// loaded under it, or a resource that is not a terrain).
SceneTerrainObjects& LoadedSceneTerrains();

/// A terrain built at run time (an IMF tree) is placed through an object block of its own,
/// known by its address alone: no word read from data can name it. Unregister before the
/// block or the terrain goes.
void RegisterBuiltSceneTerrain(const void* placedObject, IRenderTerrain* terrain);
void UnregisterBuiltSceneTerrain(const void* placedObject);

}  // namespace zyn
