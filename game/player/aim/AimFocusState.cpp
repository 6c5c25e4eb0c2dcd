#include "game/player/aim/AimFocusState.h"

#include "game/player/aim/AimUnits.h"

namespace zyn {

namespace aim_focus_state {

/// The frame time's conversion to seconds, as the camera's own timers take it.
constexpr float kSecondsPerFrameUnit = 0.033f;

}  // namespace aim_focus_state

void AimFocusState::Update(float frameTime, const AimFocusWeapon& weapon, AimFocusCamera* camera) {
  const float seconds = frameTime * aim_focus_state::kSecondsPerFrameUnit;
  if (seconds == 0.0f) return;
  if (weapon.threshold < camera->currentValue) {
    focusTime += seconds * aim_units::kFramesPerSecond;
  } else {
    focusTime = 0.0f;
  }
  if (camera->state == AimFocusCamera::kBlocked) {
    focusTime = 0.0f;
    return;
  }
  if (focusTime >= weapon.delay) {
    camera->state = AimFocusCamera::kFocused;
  } else if (camera->state == AimFocusCamera::kFocused) {
    camera->state = AimFocusCamera::kIdle;
    focusTime = 0.0f;
  }
}

float AimFocusState::GetFocusFraction(const AimFocusWeapon* weapon) const {
  // A zero duration is a weapon without a focus ramp, not a division by zero.
  if (weapon == nullptr || weapon->duration == 0.0f) return 0.0f;
  const float share = (focusTime - weapon->delay) / weapon->duration;
  return share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
}

}  // namespace zyn
