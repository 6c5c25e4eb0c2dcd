/*
 * Runs the five stages of a view in a fixed order on one shared request, later stages reading what
 * earlier ones gathered.
 */
#include "engine/scene/Scene.h"
#include "engine/scene/visibility/TerrainStages.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

void RunViewStages(Scene& scene, VisibilityRequest& request) {
  GatherVisibleCells(scene, request);
  SelectLights(scene, request);
  FilterAndCullShadows(scene, request);
  SubmitGeometry(scene, request);
  SubmitEntities(scene, request);
}

}  // namespace zyn
