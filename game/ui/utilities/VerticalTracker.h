#pragma once
// A vertical tracker: follows the height of an instance's source (a platform, a boat deck)
// with damping and gain and answers each step how far the instance should move up or down,
// within its limits; it fades its last change out when switched off.
//
//   zyn::VerticalTracker tracker;  tracker.instance = rider;  tracker.enabled = 1;
//   per step: rider->position.z += tracker.Update(dt, deckHeight, stateHeight, false, nullptr);

#include <cstdint>

namespace zyn {

class Instance;

struct VerticalTracker {
  struct Settings {
    float damping = 0.0f;
    float gain = 0.0f;
    float upperLimit = 0.0f;
    float lowerLimit = 0.0f;
  };
  /// The state's height word past which the tracker is off.
  static constexpr int32_t kMostStateHeight = 20;
  /// While off, a last change larger than this fades by kFade a step.
  static constexpr float kFadingChange = 1.0f;
  static constexpr float kFade = 0.75f;

  /// The step's change of height (0 without an instance). `sourceHeight` is the source's
  /// height; `bodySpeedZ`, when given, the body's vertical speed at the instance.
  float Update(float step, float sourceHeight, int32_t stateHeight, bool forceOff, const float* bodySpeedZ);
  /// A world origin shift by `shiftZ`.
  void ShiftOrigin(float shiftZ) {
    referenceHeight += shiftZ;
    trackedHeight += shiftZ;
  }

  int32_t enabled = 0;
  float referenceHeight = 0.0f;
  float trackedHeight = 0.0f;
  float previousSpeed = 0.0f;
  float lastChange = 0.0f;
  bool active = false;
  Instance* instance = nullptr;
  Settings settings;
};

}  // namespace zyn
