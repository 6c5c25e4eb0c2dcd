#include "engine/scene/Scene.h"
#include "engine/scene/entities/SceneLight.h"

namespace zyn {

void SceneLight::UpdateForView(const Scene& scene) {
  if (viewLightFrame_ == scene.FrameCounter()) return;
  viewLightFrame_ = scene.FrameCounter();
  const bool lights = IsEnabled() && scene.PassesLightFilter(GetLightMask());
  viewLightFlags = lights ? kViewLights : 0;
}

}  // namespace zyn
