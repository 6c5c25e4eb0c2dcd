#pragma once
// The light stage's walks over cells. The sun walks back from the cells the view saw, through
// incoming links and through the portals that lead into them, towards its home cell, and
// lights what it reached once it got there. A static light walks out from its home cell
// through links and the portals it shines through. Every cell a walk lights gets the light
// noted for the view and, for a light that links objects, its bin entities batched for
// occlusion-tree jobs against the light's volume (and the view volume the walk carried).
//
//   zyn::GatherSunCells(scene, sun, request.visitedCells, request.litCells);
//   zyn::GatherStaticLightCells(scene, lamp, request.litCells);
//   state.queueA.Drain(&drain);                  // LightOcclusionDone applies the batches
//
// The scene's thread only; the walks mark cells and portals and leave them unmarked.

#include "engine/scene/visibility/ArenaList.h"

namespace zyn {

class Scene;
class SceneCell;
class SceneEntity;
class SceneLight;
struct ViewVolume;

/// Notes the light on the cell for the view; the cell's first light lists it as lit.
void NoteLightOnCell(Scene& scene, ArenaList<SceneCell*>& litCells, SceneCell& cell, SceneLight& light);
/// The directional light's walk from the visited cells (in their order) to its home cell.
void GatherSunCells(Scene& scene, SceneLight& light, const ArenaList<SceneCell*>& visited,
                    ArenaList<SceneCell*>& litCells);
/// The static light's walk from its home cell.
void GatherStaticLightCells(Scene& scene, SceneLight& light, ArenaList<SceneCell*>& litCells);
/// Queues the cell's bin entities for occlusion-tree jobs in query mode with the light's
/// volume, through `volume` when given, with the shadow test when the light culls its casters.
void BatchCellForLight(Scene& scene, SceneCell& cell, SceneLight& light, const ViewVolume* volume);
/// A light batch's results: the light's links, light lists and shadow casters of what passed.
void LightOcclusionDone(void* owner, void* block, void* argument);
/// Widens the light's shadow receivers by the bounds of a visible entity of the lit draw kind
/// (a sphere or an oriented box; other bounds say nothing).
void ReportCasterBounds(const SceneEntity& entity, const SceneLight& light);

}  // namespace zyn
