#pragma once
// What the scene's entities, lights and terrain instances come to, for the main job's
// summary line.
//
//   const zyn::SceneEntityCounts counts = zyn::CountSceneEntities(scene);

#include <cstdint>

namespace zyn {

class Scene;

struct SceneEntityCounts {
  uint32_t entities = 0;      ///< entities that are not lights
  uint32_t inCells = 0;       ///< of those, placed in bins of loaded cell groups
  uint32_t freeStanding = 0;  ///< the others: in a built-in group's cell, or in none
  uint32_t lights = 0;
  uint32_t staticLights = 0;
  uint32_t dynamicLights = 0;
  uint32_t lightRecords = 0;  ///< records in use in every cell
  /// Terrain the cells hold: their placed records and the shared instances listed in any
  /// cell, each once.
  uint32_t terrainInstances = 0;
  /// Of the cells' placed records, those whose object named a render terrain.
  uint32_t placedRenderTerrains = 0;
};

SceneEntityCounts CountSceneEntities(const Scene& scene);

/// Logs "[Scene] entities E (in cells C, free-standing F), lights L (static S, dynamic D),
/// light records R, terrain instances T (placed render terrains P)".
void LogSceneEntities(const Scene& scene);

}  // namespace zyn
