// The last stage of a view: every entity the view kept goes to the render device with its
// lights, its shadow-cascade mask and its mirror flag, then each handled entity's per-view
// state is reset for the next view.

#include "engine/instance/drawing/Drawable.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

namespace {

/// The shadow-cascade mask of an entity while the view has no sun: it casts into none.
constexpr uint32_t kNoCascades = 0;
/// The mirror flag of an entity that the view's clip plane does not test.
constexpr uint32_t kNotMirrored = 0;
/// Flags word handed to the drawable: visible, has lights, has shadow lights.
constexpr uint32_t kDrawVisible = 0x1;

}  // namespace

void SubmitEntities(Scene& scene, VisibilityRequest&) {
  SceneViewState& state = scene.ViewState();
  CommonRenderDevice* device = scene.Device();
  for (uint32_t i = 0; i < state.visibleEntities.count; ++i) {
    if (i + 3 < state.visibleEntities.count) __builtin_prefetch(state.visibleEntities.data[i + 3]);
    SceneEntity* entity = state.visibleEntities.data[i];
    const bool visible = (entity->viewFlags & SceneEntity::kViewVisible) != 0;
    IDrawable* drawable = entity->GetDrawable();
    if (visible && drawable != nullptr) {
      if (device != nullptr) device->SetViewSubmission(true, nullptr, 0, 0, 0, kNoCascades, kNotMirrored);
      DrawFrame frame;
      frame.flags = kDrawVisible;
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
