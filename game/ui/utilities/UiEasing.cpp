/*
 * Moves a number from a start value to a target along a quadratic curve, with the caller supplying
 * the clock to both Start and Evaluate.
 */
#include "game/ui/utilities/UiEasing.h"

namespace zyn {

float EaseInOutQuad(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  const float rest = 1.0f - t;
  return 1.0f - 2.0f * rest * rest;
}

void BlendedValue::Start(float to, float seconds, float from, float now) {
  target = to;
  duration = seconds;
  startValue = from;
  startTime = now;
}

void BlendedValue::Reset() { *this = BlendedValue{0.0f, kIdle, 0.0f, 0.0f}; }

float BlendedValue::Evaluate(float fallback, float now) {
  if (duration < 0.0f) return fallback;
  // A duration of zero goes straight to the target and avoids a division by zero.
  const float t = duration == 0.0f ? 1.0f : (now - startTime) / duration;
  if (t < 1.0f) return startValue + EaseInOutQuad(t) * (target - startValue);
  duration = kIdle;
  return target;
}

}  // namespace zyn
