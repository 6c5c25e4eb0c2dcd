/*
 * Works out how far an instance should move vertically in a step and keeps the heights and speed
 * that the next step starts from. Update deals with the off state first, then primes its memory on
 * the first active step, then limits the way to a target height. It only reads the instance's
 * position; the caller applies the returned change.
 */
#include "game/ui/utilities/VerticalTracker.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"

namespace zyn {

float VerticalTracker::Update(float step, float sourceHeight, int32_t stateHeight, bool forceOff,
                              const float* bodySpeedZ) {
  if (instance == nullptr) return 0.0f;
  if (enabled == 0 || forceOff || stateHeight > kMostStateHeight) {
    // A last change of 2 gives 1.5, 1.125 and 0.84375 on successive off steps, then 0.
    if (active && std::fabs(lastChange) > kFadingChange) {
      lastChange *= kFade;
      return lastChange;
    }
    active = false;
    lastChange = 0.0f;
    return 0.0f;
  }
  // Heights left from an earlier active period would show up as a sudden jump in speed, so they
  // restart at the source.
  if (!active) {
    active = true;
    referenceHeight = trackedHeight = sourceHeight;
    previousSpeed = 0.0f;
  }
  const float height = instance->position.z;
  if (step <= 0.0f) return 0.0f;  // no time: no speed to follow
  float speed = bodySpeedZ != nullptr ? *bodySpeedZ : (height - referenceHeight) / step;
  const float rate = (height - trackedHeight) / step;
  float target = trackedHeight;
  if (settings.damping != 0.0f || settings.gain != 0.0f) {
    if (bodySpeedZ == nullptr) speed = 0.0f;
    // Damping 0 takes the new speed and 1 keeps the previous one. Speed 2, previous speed 4,
    // damping 0.5, gain 2 and rate 1 give 2 + 1 + 2 = 5.
    speed = speed + (previousSpeed - speed) * settings.damping + settings.gain * rate;
    target = trackedHeight + step * speed;
  } else {
    // Without damping or gain the tracker holds the height it tracks: a rate minus a height
    // is no length.
    target = trackedHeight;
  }
  // std::clamp requires that lowerLimit is not above upperLimit.
  const float change = std::clamp(target - height, settings.lowerLimit, settings.upperLimit);
  referenceHeight = height;
  trackedHeight = height + change;
  previousSpeed = speed;
  lastChange = change;
  return change;
}

}  // namespace zyn
