/*
 * Answers camera and projection questions from the render device's current scene, looked up anew
 * on each call. Without a device or a scene both methods return false and leave their outputs
 * untouched.
 */
#include "game/shell/data/DeviceFlashWorldView.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn {
namespace {

constexpr float kHudWidth = 512.0f, kHudHeight = 448.0f;

const IRenderScene* CurrentScene() { return g_renderDevice != nullptr ? g_renderDevice->GetCurrentScene() : nullptr; }

}  // namespace

bool DeviceFlashWorldView::CameraMatrices(FlashCameraMatrices* out) {
  const IRenderScene* scene = CurrentScene();
  if (scene == nullptr) return false;
  out->camera = *scene->GetCameraMatrix();
  out->view = *scene->GetViewMatrix();
  out->projection = *scene->GetProjectionMatrix();
  return true;
}

bool DeviceFlashWorldView::ProjectToPlayerScreen(const Vector3& world, float* x, float* y) {
  if (CurrentScene() == nullptr) return false;
  // The device answers the unit screen (0..1 each way, y down) and the view depth in w.
  const Vector4 screen = g_renderDevice->ProjectToScreen(Vector4{world.x, world.y, world.z, 1.0f});
  *x = (screen.x - 0.5f) * kHudWidth;
  *y = (screen.y - 0.5f) * kHudHeight;
  // A point behind the camera can still land within 0..1, so the depth is tested too. The outputs
  // are already written when this makes the answer false.
  const bool inFront = screen.w > 0.0f;
  const bool inside = screen.x >= 0.0f && screen.x <= 1.0f && screen.y >= 0.0f && screen.y <= 1.0f;
  return inFront && inside;
}

DeviceFlashWorldView& GetDeviceFlashWorldView() {
  static DeviceFlashWorldView view;
  return view;
}

}  // namespace zyn
