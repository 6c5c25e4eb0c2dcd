// The order in which a terrain draw names its lights: the device numbers the nodes' light
// bits by it, the sun first so that it keeps bit 0 whatever else reaches the instance.

#include <algorithm>

#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SceneTerrainInstance.h"
#include "engine/scene/visibility/TerrainStages.h"

namespace zyn {

namespace {

bool IsSun(const SceneLight& light) { return light.Kind() == SceneLight::kDirectional; }

/// Appends the light, or puts it first and the former first entry at the end.
void Place(TerrainDrawLights* out, SceneLight* light, int32_t linked, bool first) {
  if (out->count == TerrainDrawArgs::kMaxLights) return;
  uint32_t at = out->count++;
  if (first && at != 0) {
    out->lights[at] = out->lights[0];
    out->linked[at] = out->linked[0];
    at = 0;
  }
  out->lights[at] = light;
  out->linked[at] = linked;
}

}  // namespace

void OrderTerrainLights(const SceneTerrainInstance& instance, SceneLight* const* viewLights, uint32_t viewLightCount,
                        TerrainDrawLights* out) {
  out->count = 0;
  // Dynamic lights of the view reach the instance through its own list, where their masks are.
  for (uint32_t i = 0; i < viewLightCount; ++i) {
    SceneLight* light = viewLights[i];
    if (IsSun(*light)) {
      Place(out, light, TerrainDrawLights::kNotLinked, true);
    } else if (light->IsStatic()) {
      Place(out, light, TerrainDrawLights::kNotLinked, false);
    }
  }
  for (uint32_t i = 0; i < instance.lights.size(); ++i) {
    SceneLight* light = instance.lights[i];
    const auto linked = static_cast<int32_t>(i);
    SceneLight** const begin = out->lights;
    SceneLight** const end = begin + out->count;
    SceneLight** const found = std::find(begin, end, light);
    if (found != end) {
      out->linked[found - begin] = linked;
      continue;
    }
    Place(out, light, linked, IsSun(*light) && (out->count == 0 || !IsSun(*out->lights[0])));
  }
}

}  // namespace zyn
