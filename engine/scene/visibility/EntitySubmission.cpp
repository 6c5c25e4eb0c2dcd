// The last stage of a view: every entity the view kept goes to the render device with its
// lights, its shadow-cascade mask and its mirror flag, then each handled entity's per-view
// state is reset for the next view.

#include <vector>

#include "engine/instance/drawing/Drawable.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

namespace {

/// The mirror flag of an entity that the view's clip plane does not test.
constexpr uint32_t kNotMirrored = 0;
/// Kind flag: the drawable applies its own light set through its view hook.
constexpr uint32_t kOwnLightSet = 0x800;
/// Flags word handed to the drawable: visible, has lights, has shadow lights.
constexpr uint32_t kDrawVisible = 0x1;
constexpr uint32_t kDrawHasLights = 0x2;
constexpr uint32_t kDrawHasShadowLights = 0x4;

/// The render lights of the lights that light a visible entity of the lit draw kind: its
/// view lights, then those of its lights that are not directional, reach the view and whose
/// view mask meets its pass mask.
void CollectLights(SceneEntity& entity, bool visible, std::vector<IRenderLight*>* out) {
  out->clear();
  if (!visible || (entity.KindFlags() & EntityCullData::kDrawnInViewsMask) != EntityCullData::kDrawnInViewsValue)
    return;
  const ArenaList<SceneLight*>& viewLights = entity.viewLights.lights;
  for (uint32_t i = 0; i < viewLights.count; ++i) {
    if (viewLights.data[i]->GetRenderLight() != nullptr) out->push_back(viewLights.data[i]->GetRenderLight());
  }
  for (SceneLight* light : entity.Lights()) {
    if (light->IsDirectional() || light->GetRenderLight() == nullptr) continue;
    if ((light->viewLightFlags & SceneLight::kViewReached) == 0) continue;
    if ((light->viewLightMask & entity.PassMask()) == 0) continue;
    if (viewLights.Contains(light)) continue;
    out->push_back(light->GetRenderLight());
  }
}

}  // namespace

void SubmitEntities(Scene& scene, VisibilityRequest&) {
  SceneViewState& state = scene.ViewState();
  CommonRenderDevice* device = scene.Device();
  std::vector<IRenderLight*> lights;
  for (uint32_t i = 0; i < state.visibleEntities.count; ++i) {
    if (i + 3 < state.visibleEntities.count) __builtin_prefetch(state.visibleEntities.data[i + 3]);
    SceneEntity* entity = state.visibleEntities.data[i];
    const bool visible = (entity->viewFlags & SceneEntity::kViewVisible) != 0;
    const EntityViewLights& own = entity->viewLights;
    IDrawable* drawable = entity->GetDrawable();
    const bool handled = visible || own.HasLights() || own.HasShadowLights() || !entity->Lights().empty();
    if (handled && drawable != nullptr) {
      CollectLights(*entity, visible, &lights);
      const auto lightCount = static_cast<uint32_t>(lights.size());
      const auto shadowArray = reinterpret_cast<uintptr_t>(own.shadowLights.data);
      const uintptr_t shadowCount = own.shadowLights.count;
      const uint32_t cascades =
          (entity->KindFlags() & EntityCullData::kCastsShadows) != 0 ? CascadeMask(scene, entity->WorldBounds()) : 0;
      if ((entity->KindFlags() & kOwnLightSet) != 0) {
        if (device != nullptr) device->SetViewSubmission(visible, nullptr, 0, 0, 0, ~0u, 0);
        drawable->SubmitView(visible, lights.data(), lightCount, shadowArray, shadowCount, cascades, kNotMirrored);
      } else if (device != nullptr) {
        device->SetViewSubmission(visible, lights.data(), lightCount, shadowArray, shadowCount, cascades,
                                  kNotMirrored);
      }
      DrawFrame frame;
      frame.flags = (visible ? kDrawVisible : 0) | (lightCount != 0 ? kDrawHasLights : 0) |
                    (own.HasShadowLights() ? kDrawHasShadowLights : 0);
      frame.frameWord = entity->viewWords[1];
      frame.lodValue = entity->lodDistance.load(std::memory_order_relaxed);
      drawable->Draw(entity->GetPublicData().matrix, frame);
      ++state.submittedEntities;
    }
    entity->ResetVisibilityState();
  }
  for (uint32_t i = 0; i < state.touchedEntities.count; ++i) state.touchedEntities.data[i]->ResetVisibilityState();
}

}  // namespace zyn
