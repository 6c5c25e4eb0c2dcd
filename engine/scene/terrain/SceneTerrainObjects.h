#pragma once
// The render terrain that a cell placement's object word names. The placed object is loaded
// data; the render terrain made from it (with its node tree) belongs to the terrain loader,
// which answers here. Until it does, the least answer is no terrain: the placement is kept
// with no render instance and no node tree.
//
//   zyn::ScopedService<zyn::SceneTerrainObjects> use(zyn::SceneTerrainObjectsSlot(), fake);
//
// Called on the scene's thread only.

#include "engine/core/statics/Service.h"

namespace zyn {

class IRenderTerrain;

class SceneTerrainObjects {
 public:
  virtual ~SceneTerrainObjects() = default;
  /// The render terrain of the placed object, or null.
  virtual IRenderTerrain* TerrainOf(const void* placedObject) = 0;
};

ServiceSlot<SceneTerrainObjects>& SceneTerrainObjectsSlot();
inline SceneTerrainObjects& GetSceneTerrainObjects() { return SceneTerrainObjectsSlot().Get(); }

}  // namespace zyn
