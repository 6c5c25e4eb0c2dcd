#pragma once
// What the weapon clipping keeps in a state control's work area: the normalised aim pitch (the
// aim pitch over -pi/2: 1 straight up, -1 straight down) and the limited aim pitch, a value
// that follows its target at a largest rate. Zeroed with the work area.

namespace zyn {

/// Follows `target` by at most `largestRate` per frame step; the divisor scales each step's
/// share of the way (1: all of it).
struct LimitedPitch {
  float value;
  float target;
  float velocity;
  float largestRate;
  float divisor;

  void Step(float step) {
    velocity = (target - value) / divisor;
    const float limit = largestRate * step;
    if (velocity > limit) velocity = limit;
    if (velocity < -limit) velocity = -limit;
    value += velocity;
  }
};

struct AimClipState {
  float normalisedAimPitch;
  LimitedPitch limitedPitch;
};

}  // namespace zyn
