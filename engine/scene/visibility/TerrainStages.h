#pragma once
// Stages 4 and 5 of a view: which terrain instances the terrain callback lets the view draw
// and which entities their drawables keep out, then the terrain of the seen and the lit
// cells handed to the render device once the terrain-node jobs have marked its nodes.
//
//   FilterAndCullShadows(scene, request);   // draw records of the drawn instances
//   SubmitGeometry(scene, request);         // node jobs on queue A, draws after the drain
//
// Scene's thread only; the node jobs write only the mark words of their instance.

#include <cstdint>

#include "engine/render/terrain/RenderTerrain.h"
#include "engine/scene/visibility/VisibilityRequest.h"

namespace zyn {

class Scene;
class SceneCell;
class SceneLight;
struct PackedOcclusionTree;
struct SceneTerrainInstance;
struct ViewVolume;

/// The lights of one terrain draw in the order the device numbers them (light i owns bit i
/// of the nodes' light masks), each with its index in the instance's own light list, whose
/// per-node masks say which nodes it reaches (kNotLinked: it reaches them all).
struct TerrainDrawLights {
  static constexpr int32_t kNotLinked = -1;
  SceneLight* lights[TerrainDrawArgs::kMaxLights];
  int32_t linked[TerrainDrawArgs::kMaxLights];
  uint32_t count = 0;
};
/// Of the view's lights of the instance (a cell's, or a shared instance's own), a directional
/// light goes first (the one first before it moves to the end) and static lights follow;
/// then of the lights linked to the instance, a directional one goes first when none is
/// there yet and the rest follow. A light listed twice keeps its first place and takes its
/// link. Lights past kMaxLights are left out.
void OrderTerrainLights(const SceneTerrainInstance& instance, SceneLight* const* viewLights, uint32_t viewLightCount,
                        TerrainDrawLights* out);

/// A view volume in the instance's own space, packed for the terrain-node jobs in the frame
/// arena (`bytes` its size); in a clipped view it carries the clip plane as its user plane,
/// in the same space.
const PackedOcclusionTree* PackTerrainVolume(Scene& scene, const ViewVolume& volume,
                                             const SceneTerrainInstance& instance, uint32_t* bytes);

/// Stage 4: asks the terrain callback about the terrain of the seen cells, of the cells only
/// lit in the view and the view's shared terrain, then drops the entities whose drawables
/// answer their visibility test with false.
void FilterAndCullShadows(Scene& scene, VisibilityRequest& request);
/// Asks the callback whether the instance is drawn; with a cell and outside the light pass
/// its box and root node must also meet the cell's view volume. A drawn instance keeps a copy
/// of its draw record in the frame arena; any other has none.
void TestTerrainInstance(Scene& scene, SceneTerrainInstance& instance, SceneCell* cell, bool lightPass);
/// Stage 5: the drawn terrain of the seen cells, then of the cells only lit, then the shared
/// terrain, in node jobs on queue A; each instance is drawn once its jobs have reported.
void SubmitGeometry(Scene& scene, VisibilityRequest& request);
/// The cell's drawn terrain instances, with the cell's view volume outside the light pass.
void SubmitCellTerrain(Scene& scene, SceneCell& cell, bool lightPass);
/// Queues the node jobs of one drawn instance: its nodes seen through each of the volumes
/// (none in the light pass) and those the view's lights reach, marked in per-node words.
void SubmitTerrainBatch(Scene& scene, SceneTerrainInstance& instance, ViewVolume* const* volumes, uint32_t volumeCount,
                        SceneLight* const* lights, uint32_t lightCount, bool lightPass);

}  // namespace zyn
