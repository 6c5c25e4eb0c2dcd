/*
 * Works out how a light takes part in the current view: its masks, whether it lights, whether it
 * casts shadows and whether it counts as near. The first call for a frame counter value drops the
 * previous shadow volume pointers and fills in the results; later calls with the same value return
 * at once and keep them. HasCell is a separate lookup by pointer in the light's cell list, false
 * when the list is empty.
 */
#include "engine/render/resources/IRenderLight.h"
#include "engine/scene/Scene.h"
#include "engine/scene/entities/SceneLight.h"

namespace zyn {

void SceneLight::UpdateForView(const Scene& scene) {
  if (viewLightFrame_ == scene.FrameCounter()) return;
  viewLightFrame_ = scene.FrameCounter();
  viewLightMask = GetLightMask() & scene.GetLightMask();
  viewShadowMask = GetShadowMask() & scene.GetLightMask();
  const bool lights = IsEnabled() && scene.PassesLightFilter(viewLightMask);
  // Saved before the flags are reset, because a static light that skips the distance test keeps
  // the near state it had.
  const uint8_t nearBit = viewLightFlags & kViewNear;
  viewLightFlags = lights ? kViewLights : 0;
  viewShadowVolume = nullptr;
  viewShadowVolumeBytes = 0;
  viewMovedShadowVolume = nullptr;

  const bool localShadows = renderLight_ != nullptr && renderLight_->CastsLocalShadows();
  unculledShadows = noShadowOverride_ && shadowsEnabled_ && !IsDirectional() && !localShadows;

  bool casts = false;
  uint8_t nearFlag = nearBit;
  if (IsStatic() && !noShadowOverride_ && shadowsEnabled_ && distanceShadows_ && !IsDirectional()) {
    // Distance from the viewer plane to the near end of the light volume.
    const Vector4& axis = scene.ViewState().context.viewAxis;
    Vector4 extent{0.0f, 0.0f, 0.0f, 0.0f};
    volume_.ProjectOntoAxis(&extent, {axis.x, axis.y, axis.z, 0.0f});
    // With extent.x 30 and axis.w 10, d is 20: a nearShadow_ of 15 clears the near flag, while a
    // farShadow_ of 50 still lets the light cast.
    const float d = extent.x - axis.w;
    nearFlag = d <= nearShadow_ ? kViewNear : 0;
    casts = d <= farShadow_;
  } else if (IsStatic()) {
    casts = shadowsEnabled_;
  } else {
    nearFlag = withinNear_ ? kViewNear : 0;
    casts = withinFar_;
  }
  const bool mapped = renderLight_ != nullptr && renderLight_->HasShadowMapThisFrame();
  // Unculled shadows hold the flag back only in a frame where the render light already has its
  // shadow map.
  if (casts && !(unculledShadows && mapped)) viewLightFlags |= kViewCastsShadows;
  viewLightFlags |= nearFlag;
}

}  // namespace zyn

namespace zyn {

bool SceneLight::HasCell(const SceneCell* cell) const {
  for (const SceneCell* registered : cells_) {
    if (registered == cell) return true;
  }
  return false;
}

}  // namespace zyn
