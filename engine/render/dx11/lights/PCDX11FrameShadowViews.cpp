#include "engine/render/dx11/lights/PCDX11FrameShadowViews.h"

#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/lights/LightResourceData.h"

namespace zyn {

bool PCDX11FrameShadowViews::Add(IRenderScene* scene, PCDX11RenderLight* light) {
  if (scene == nullptr || directionalCount_ + spotCount_ >= kMaxViews) return false;
  // The shadow atlas draws every light but the directional ones as a spot's single map.
  if (light != nullptr && light->GetType() != kLightTypeDirectional) {
    spots_[spotCount_++] = {scene, light};
  } else {
    directional_[directionalCount_++] = scene;
  }
  return true;
}

}  // namespace zyn
