// The player's animation-graph camera values read her camera view's states here: the view's
// current state and the one before it, while her instance has a camera component.
#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/components/PlayerCameraComponent.h"
#include "engine/instance/Instance.h"
#include "game/player/services/camera/PlayerGraphCamera.h"

namespace zyn {

namespace {

class ComponentPlayerGraphCamera final : public PlayerGraphCamera {
 public:
  bool Read(Instance& player, int32_t view, PlayerGraphCameraStates* out) override {
    CameraComponentArray& cameras = CameraComponentArray::Get();
    if (cameras.FindOrCreate(player.handle, true) == nullptr) return false;
    CameraState now, before;
    const auto key = static_cast<uint32_t>(view);
    cameras.GetStoredCameraState(&now, key);
    cameras.GetPreviousViewState(&before, key);
    // A view's state has been finalized; a default-constructed one (no view) has not.
    out->isDefault = now.dirty;
    out->viewAxis = {now.transform.m[2][0], now.transform.m[2][1], now.transform.m[2][2], 0.0f};
    out->rotation = now.orientation;
    out->previousRotation = before.orientation;
    return true;
  }
};

}  // namespace

PlayerGraphCamera& GetComponentPlayerGraphCamera() {
  static ComponentPlayerGraphCamera camera;
  return camera;
}

}  // namespace zyn
