// Her camera frame: copied from her camera settings each control step, or held while an
// override runs until its measure passes its limit.
#include <cmath>

#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/services/camera/PlayerCameraFrames.h"
#include "game/player/stick/PlayerStickInput.h"

namespace zyn {

namespace camera_override {
// What ends an override: the stick moving away from where it started, the stick moving fast,
// time passing, the stick coming to rest.
constexpr int32_t kStickDistance = 0;
constexpr int32_t kStickMovement = 1;
constexpr int32_t kClockDistance = 2;
constexpr int32_t kStickAtRest = 3;
}  // namespace camera_override

void Player::UpdateCameraOverride() {
  namespace co = camera_override;
  if (cameraOverrideActive == 0) {
    if (instance != nullptr) GetPlayerCameraFrames().StoredSettings(*instance, &cameraFrame, &cameraFrameHeading);
    return;
  }
  const StickRecord* stick = stickInput != nullptr ? stickInput->current : nullptr;
  float measure = 0.0f;
  switch (cameraOverrideMode) {
    case co::kStickDistance: {
      if (stick == nullptr) return;
      const float dx = cameraOverrideStart[0] - stick->x;
      const float dy = cameraOverrideStart[1] - stick->y;
      measure = std::sqrt(dx * dx + dy * dy);
      break;
    }
    case co::kStickMovement:
      if (stick == nullptr) return;
      measure = std::fabs(stick->movement);
      break;
    case co::kClockDistance:
      measure = std::fabs(static_cast<float>(GetShellNeighbour().GameClockMs()) - cameraOverrideStart[0]);
      break;
    case co::kStickAtRest:
      if (stick != nullptr && stickInput->IsInDeadZone()) cameraOverrideActive = 0;
      return;
    default:
      return;
  }
  if (measure > cameraOverrideLimit) cameraOverrideActive = 0;
}

}  // namespace zyn
