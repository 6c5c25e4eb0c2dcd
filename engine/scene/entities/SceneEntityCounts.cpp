/*
 * Walks the scene twice, first over its entities and then over the cells of every group, and
 * prints the sums as one log line. The entity pass splits lights from other entities; the cell
 * pass adds up light records, placed objects and shared terrain instances. The counters start at
 * zero in each call, so nothing carries over from one log line to the next.
 */
#include "engine/scene/entities/SceneEntityCounts.h"

#include "engine/core/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"

namespace zyn {

namespace {

// One bin in a group that is not built in is enough. An entity with no bins, or with bins in
// built-in groups alone, gives false and is counted as free-standing.
bool InLoadedCell(SceneEntity& entity) {
  for (const SceneCellBin* bin : entity.Bins()) {
    if (!bin->owner->GetCellGroup()->IsBuiltIn()) return true;
  }
  return false;
}

}  // namespace

SceneEntityCounts CountSceneEntities(const Scene& scene) {
  SceneEntityCounts counts;
  for (uint32_t i = 0; i < scene.GetEntityCount(); ++i) {
    SceneEntity& entity = *scene.EntityAt(i);
    if (entity.IsLight()) {
      ++counts.lights;
      ++(entity.IsLit() ? counts.dynamicLights : counts.staticLights);
      continue;
    }
    ++counts.entities;
    ++(InLoadedCell(entity) ? counts.inCells : counts.freeStanding);
  }
  for (uint32_t g = 0; g < scene.GetCellGroupCount(); ++g) {
    const SceneCellGroup* group = scene.GetCellGroup(g);
    for (uint32_t c = 0; c < group->GetCellCount(); ++c) {
      const SceneCell* cell = group->GetCell(c);
      for (const SceneCellLightRecord& record : cell->GetLightRecords()) {
        counts.lightRecords += record.light != nullptr ? 1u : 0u;
      }
      counts.terrainInstances += cell->GetPlacedObjectCount();
      for (uint32_t p = 0; p < cell->GetPlacedObjectCount(); ++p) {
        counts.placedRenderTerrains += cell->GetPlacedObject(p).terrain != nullptr ? 1u : 0u;
      }
      // A shared instance is counted by the first cell that lists it.
      for (uint32_t s = 0; s < cell->GetSharedInstanceCount(); ++s) {
        // An instance listed by cells A, B and C adds 1 at A, the front of its list, and 0 at B
        // and C. front() needs a non-empty list, so a listed instance must name at least one cell.
        counts.terrainInstances += cell->GetSharedInstance(s)->cells.front() == cell ? 1u : 0u;
      }
    }
  }
  return counts;
}

void LogSceneEntities(const Scene& scene) {
  const SceneEntityCounts counts = CountSceneEntities(scene);
  Log("[Scene] entities %u (in cells %u, free-standing %u), lights %u (static %u, dynamic %u), light records %u, "
      "terrain instances %u (placed render terrains %u)",
      counts.entities, counts.inCells, counts.freeStanding, counts.lights, counts.staticLights, counts.dynamicLights,
      counts.lightRecords, counts.terrainInstances, counts.placedRenderTerrains);
}

}  // namespace zyn
