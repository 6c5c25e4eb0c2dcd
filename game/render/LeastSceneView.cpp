/*
 * Gathers the render lights of the scene's active lights and hands them to the device in one
 * submission.
 */
#include "game/render/LeastSceneView.h"

#include <vector>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/scene/IScene.h"
#include "engine/scene/entities/SceneLight.h"

namespace zyn {

namespace {
/// Every cascade of a directional light.
constexpr uint32_t kAllCascades = 0xFFFFFFFFu;
}  // namespace

uint32_t SubmitActiveSceneLights(CommonRenderDevice& device) {
  const IScene& scene = GetScene();
  std::vector<IRenderLight*> lights;
  for (uint32_t i = 0; i < scene.GetLightCount(); ++i) {
    const auto* light = dynamic_cast<const SceneLight*>(scene.GetLight(i));
    // The cast gives null for a light of another class; lights without a render light are dropped
    // too, so the list holds no null.
    if (light == nullptr || !light->IsActive() || light->GetRenderLight() == nullptr) continue;
    lights.push_back(light->GetRenderLight());
  }
  if (lights.empty()) return 0;
  device.SetViewSubmission(true, lights.data(), static_cast<uint32_t>(lights.size()), 0, 0, kAllCascades, 0);
  return static_cast<uint32_t>(lights.size());
}

}  // namespace zyn
