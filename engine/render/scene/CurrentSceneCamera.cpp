/*
 * Copies four values out of the current scene's view description on each call; a missing device,
 * scene or description yields the default SceneCamera, near distance 5.
 */
#include "engine/render/scene/CurrentSceneCamera.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"

namespace zyn {

SceneCamera GetCurrentSceneCamera() {
  const IRenderScene* scene = g_renderDevice != nullptr ? g_renderDevice->GetCurrentScene() : nullptr;
  const SceneViewDesc* view = scene != nullptr ? scene->GetViewDesc() : nullptr;
  if (view == nullptr) return {};
  return {view->nearDistance, view->farDistance, view->fieldOfView, view->aspect};
}

}  // namespace zyn
