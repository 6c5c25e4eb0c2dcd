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

/// The process's loader answer: the loaded render terrain of the placed object's id, or null
/// (none loaded under it, or a resource that is not a terrain).
SceneTerrainObjects& LoadedSceneTerrains();

}  // namespace zyn
