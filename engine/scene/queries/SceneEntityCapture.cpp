// Entity capture as the scene's entities answer it: every enabled entity with a drawable
// whose world bounds meet the frustum captures itself with its matrix.

#include "engine/scene/queries/SceneEntityCapture.h"

#include "engine/instance/drawing/Drawable.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/entities/SceneEntity.h"

namespace zyn {

namespace {

/// The submission a capture draws under: on, with no view array, no words and no limit.
constexpr uint32_t kNoSubmissionLimit = 0xFFFFFFFFu;

class SceneEntitiesCapture final : public SceneEntityCapture {
 public:
  void CaptureEntities(Scene& scene, const Frustum& frustum, CapturedModel* model) override {
    for (uint32_t i = 0; i < scene.GetEntityCount(); ++i) {
      SceneEntity* entity = scene.EntityAt(i);
      IDrawable* drawable = entity->GetDrawable();
      if (!entity->IsEnabled() || drawable == nullptr || !entity->WorldBounds().IntersectsFrustum(frustum)) continue;
      if (CommonRenderDevice* device = scene.Device()) {
        device->SetViewSubmission(true, nullptr, 0, 0, 0, kNoSubmissionLimit, 0);
      }
      drawable->Capture(model, entity->GetPublicData().matrix);
    }
  }
};

}  // namespace

ServiceSlot<SceneEntityCapture>& SceneEntityCaptureSlot() {
  static SceneEntitiesCapture capture;
  static ServiceSlot<SceneEntityCapture> slot(capture);
  return slot;
}

}  // namespace zyn
