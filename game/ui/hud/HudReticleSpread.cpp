/*
 * Computes the reticle's spread for a frame from a charge part and a movement part, keeping both
 * in the element's charge values between calls. It must run once a frame, as the steps outside
 * charging are not scaled by time.
 */
#include "game/ui/hud/HudReticleSpread.h"

#include <algorithm>

namespace zyn {

namespace {

// The movement's part of the spread; a maximum speed that is not positive, or not a number,
// counts every movement as the most.
float MovementPart(float speed, float maxSpeed) {
  // Written negated so that a speed that is not a number also gives 0.
  if (!(speed > kReticleStillSpeed)) return 0.0f;
  const float part = maxSpeed > 0.0f ? speed / maxSpeed * kReticleMovementScale : kReticleMovementMost;
  return std::clamp(part, 0.0f, kReticleMovementMost);
}

}  // namespace

float StepReticleSpread(ReticleElement& reticle, const ReticleSpreadInput& input, const ReticleSpreadTuning& tuning) {
  float* state = reticle.chargeState;
  float chargePart = 0.0f;
  if (input.charging && input.longestCharge > 0.0f) {
    state[kReticleCharge] = std::min(state[kReticleCharge] + input.frameSeconds, input.longestCharge);
    // Half a second into a 2 second charge gives (1 - 0.25) * 100 = 75.
    chargePart = (1.0f - state[kReticleCharge] / input.longestCharge) * kReticleSpreadMost;
  } else {
    // The overcharge time is only counted down here; while it lasts, the charge grows instead of
    // shrinking.
    if (state[kReticleOvercharge] > 0.0f) {
      state[kReticleOvercharge] -= input.frameSeconds;
      state[kReticleCharge] = std::min(state[kReticleCharge] + tuning.grow, kReticleSpreadMost);
    } else if (state[kReticleCharge] > 0.0f) {
      state[kReticleCharge] = std::max(state[kReticleCharge] - tuning.shrink, 0.0f);
    }
    chargePart = state[kReticleCharge];
  }
  const float target = MovementPart(input.speed, input.maxSpeed);
  state[kReticleSpreadTarget] = target;
  float& spread = state[kReticleSpread];
  // The limits prevent overshoot: from 30 towards 33, a step of 6 stops at 33.
  spread = spread < target ? std::min(spread + tuning.speedStep, target) : std::max(spread - tuning.speedStep, target);
  return std::clamp(spread + chargePart, 0.0f, kReticleSpreadMost);
}

}  // namespace zyn
