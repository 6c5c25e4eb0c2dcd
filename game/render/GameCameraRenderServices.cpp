// The camera's view answers come from the render front's views wherever the game's renderer
// is linked: their clip distances and aspect ratios, their own shake players, and the near
// distance of the scene the device draws. Installed before the program's entry (the
// registrations are linked whole); programs without the renderer keep the camera's least one.
#include "engine/camera/CameraHostServices.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "game/render/GameRenderFront.h"
#include "game/render/GameRenderView.h"

namespace zyn {
namespace {

class GameCameraRenderServices final : public CameraRenderServices {
 public:
  float GetNearPlane(int32_t view) override { return GameRenderFront::Get().GetNearPlane(view); }
  float GetFarPlane(int32_t view) override { return GameRenderFront::Get().GetFarPlane(view); }
  float GetAspectRatio(int32_t view) override { return GameRenderFront::Get().GetAspectRatio(view); }
  void StopViewShakes(uint32_t shakeId) override {
    GameRenderFront& front = GameRenderFront::Get();
    for (int32_t view = 0; view < GameRender::kViewCount; ++view) {
      // Stopping a slot makes it inactive, so each turn finds the next slot playing the shake.
      CameraShakePlayer& shakes = front.GetViewRecord(view).cameraEffects;
      for (int32_t slot = shakes.FindSlotById(shakeId); slot >= 0; slot = shakes.FindSlotById(shakeId)) {
        shakes.StopSlotNow(slot);
      }
    }
  }
  bool GetSceneNearDistance(float* out) override {
    const IRenderScene* scene = g_renderDevice != nullptr ? g_renderDevice->GetCurrentScene() : nullptr;
    const SceneViewDesc* view = scene != nullptr ? scene->GetViewDesc() : nullptr;
    if (view == nullptr) return false;
    *out = view->nearDistance;
    return true;
  }
};

struct InstallGameCameraRenderServices {
  InstallGameCameraRenderServices() {
    static GameCameraRenderServices services;
    CameraRenderServicesSlot().Install(services);
  }
} gInstallGameCameraRenderServices;

}  // namespace
}  // namespace zyn
