// A camera component's free mode: the player's skew-gravity cheat frees her camera to fly
// under her controls and gives her own camera back afterwards. The free camera rides layer 5
// like a cinematic's, so it covers every other layer while it is on.

#include <cfloat>

#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/CameraData.h"
#include "engine/camera/controllers/FreeCameraController.h"
#include "engine/core/math/BlendedFloat.h"

namespace zyn {

namespace camera_free_mode {

constexpr int32_t kFreeModeLayer = 5;
// The camera data of the free mode's camera: a free camera of no view, flown with the
// owning player's controls.
const CameraDataHeader kFreeModeData = {0, 0, 0, 0, 0.0f, 0, kCameraPadPlayerControls, 0, {}, kCameraKindFree, 0};
const CameraDataRef kFreeModeRef = {0, &kFreeModeData};

// Both ways the camera blends over 0.4 s, easing in and out, keeping the outgoing heading
// and pitch, without re-seeding the render overrides and with no cut.
HandOverOptions ModeHandOver() {
  constexpr float kModeBlendTime = 0.4f;
  HandOverOptions options;
  options.time = kModeBlendTime;
  options.curve = kBlendEaseInOut;
  options.yawMode = HandOverOptions::kKeepOutgoing;
  options.pitchMode = HandOverOptions::kKeepOutgoing;
  options.flags = 0;
  return options;
}

}  // namespace camera_free_mode

bool CameraComponent::IsInFreeMode() const {
  const ICameraController* top = Layer(camera_free_mode::kFreeModeLayer).Top();
  return top != nullptr && top->UsesCameraData(camera_free_mode::kFreeModeRef);
}

bool CameraComponent::SetFreeMode(PlayerControls* input) {
  if (IsInFreeMode()) return true;
  const CameraState from = PushSource();
  if (!PushOnLayer(camera_free_mode::kFreeModeLayer, &camera_free_mode::kFreeModeData, CameraStackEntry::kNoGroup, from,
                   camera_free_mode::ModeHandOver())) {
    return false;
  }
  // The free camera adopts the view's angles but not its place: it starts where the camera is.
  auto* free = static_cast<FreeCameraController*>(Layer(camera_free_mode::kFreeModeLayer).Top());
  free->position = from.position;
  if (input != nullptr) free->SetInput(input);
  return true;
}

bool CameraComponent::SetNormalMode() {
  if (!IsInFreeMode()) return false;
  const HandOverOptions options = camera_free_mode::ModeHandOver();
  return PopLayer(camera_free_mode::kFreeModeLayer, 0, &options);
}

}  // namespace zyn
