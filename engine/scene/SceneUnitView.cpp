/*
 * Serves a unit's view from the scene and the global render device: the scene is shifted, the
 * device's current view is copied out, and visibility is computed from that copied record.
 */
#include "engine/scene/SceneUnitView.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/params/RenderParams.h"
#include "engine/scene/IScene.h"
#include "engine/scene/cells/SceneCellGroup.h"

namespace zyn {

void SceneUnitView::RecentreScene(void* cellGroup) {
  if (cellGroup == nullptr) return;
  const Vector4& origin = static_cast<SceneCellGroup*>(cellGroup)->GetOrigin();
  if (origin.x == 0.0f && origin.y == 0.0f && origin.z == 0.0f) return;
  // With the group at (100, 0, -50) the shift is (-100, 0, 50), which brings the group to zero.
  scene_.ShiftOrigin({-origin.x, -origin.y, -origin.z, 0.0f});
}

bool SceneUnitView::HasCurrentView() { return g_renderDevice != nullptr && g_renderDevice->GetSceneViewData() != nullptr; }

void SceneUnitView::CopyViewRecord(void* viewData) {
  if (!HasCurrentView()) return;
  *static_cast<RenderParams*>(viewData) = RenderParamsOfSceneView(*g_renderDevice->GetSceneViewData());
}

void SceneUnitView::ComputeVisibility(void* viewData) {
  scene_.ComputeVisibility(*static_cast<const RenderParams*>(viewData), nullptr, 0, nullptr);
}

}  // namespace zyn
