#pragma once
// Listeners: one per view, placed by the camera each frame. Positional sounds take their
// gain from the active listener: distance attenuation along the sound's curve between its
// minimum and maximum distance, and a direction factor for sounds behind the listener.
//
//   zyn::SoundListener* listener = zyn::GetActiveSoundListener();
//   float relative[4], distance;
//   float gain = listener->ComputeGain(&props, relative, &distance);   // relative[3] == gain
//
// The views' listeners come through SoundViewListeners: the camera layer installs its own;
// the least one has a single listener, view 0's, at the origin looking down +z.
// Main thread only.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/core/events/EventManager.h"
#include "engine/sound/SoundParams.h"

namespace zyn {

class Instance;

/// A fade of a listener weight toward a target (seconds -1: idle).
struct SoundListenerFade {
  float value;
  float target;
  float seconds;
};

class SoundListener {
 public:
  /// Seconds over which a weight fade starts when Follow finds it idle.
  static constexpr float kFollowFadeSeconds = 0.13333334f;

  SoundListener() { Reset(); }

  /// Weights back to 0, fades idle, no followed object, the settings of the global sound data
  /// (their defaults without it), the pose at the origin.
  void Reset();
  /// Follows an object (null: none): each idle weight fade starts toward 1.0 over
  /// kFollowFadeSeconds; for a player (instance flag 0x400) the two fades head instead for the
  /// settings' follow weights, over the time they were given.
  void Follow(const Instance* object);
  /// Advances the weight fades by `seconds`; a fade that ends lands on its target and goes idle.
  void StepFades(float seconds);
  /// Places the listener for a camera at `cameraPosition`: with a followed object that still
  /// exists, the distance position is w1 x object + (1 - w1) x camera and the direction position
  /// likewise with w2; without one both are the camera's.
  void SetPose(const float cameraPosition[4]);
  /// The listener's frame: its right, up and forward axes in world space.
  void SetOrientation(const float right[3], const float up[3], const float forward[3]);
  /// The gain of a property block (0 when not positional); `relative` gets the position in the
  /// listener's frame (y negated) with the gain as its fourth value, `distance` the distance.
  float ComputeGain(const SoundProperties* props, float relative[4], float* distance) const;
  /// The same with the default property block given, for a caller that gains many blocks.
  float ComputeGain(const SoundProperties* props, const SoundProperties& defaults, float relative[4],
                    float* distance) const;
  /// The distance from the listener's distance position to a point.
  float DistanceTo(const float position[4]) const;
  /// The followed object's handle ({0, 0}: none).
  InstanceHandle Followed() const { return followed_; }

  float distancePosition[4];
  float directionPosition[4];
  float axes[3][3];  // right, up, forward
  SoundListenerFade distanceWeight;
  SoundListenerFade directionWeight;
  SoundListenerFade thirdFade;
  float directionLow;      // z / r at or below: behind
  float directionHigh;     // z / r at or above: in front
  float nearRange;         // behind the listener, sounds within it keep some gain
  float distanceScale;     // scales every distance of the property blocks
  float followWeights[2];  // the weights a player's listener fades to (distance, direction)

 private:
  InstanceHandle followed_ = {0, 0};
};

/// The views' listeners.
class SoundViewListeners {
 public:
  virtual ~SoundViewListeners() = default;
  /// The listener of a view, null when the view has none.
  virtual SoundListener* ViewListener(uint32_t view) = 0;
  /// The listener sounds are heard by: the first local player's camera, else view 0's; may be null.
  virtual SoundListener* ActiveListener() = 0;
  /// The local players' listeners back to the global sound data's settings, their weights
  /// easing in again toward the players they follow.
  virtual void ResetPlayerListeners() = 0;
};

class LeastSoundViewListeners final : public SoundViewListeners {
 public:
  SoundListener* ViewListener(uint32_t view) override { return view == 0 ? &listener_ : nullptr; }
  SoundListener* ActiveListener() override { return &listener_; }
  void ResetPlayerListeners() override { listener_.Reset(); }

 private:
  SoundListener listener_;
};

ServiceSlot<SoundViewListeners>& SoundViewListenersSlot();
inline SoundViewListeners& GetSoundViewListeners() { return SoundViewListenersSlot().Get(); }
/// The active listener; null when there is none.
inline SoundListener* GetActiveSoundListener() { return GetSoundViewListeners().ActiveListener(); }

/// 1 at or inside min, 0 at or beyond max, between them t = 1 - (d - min) / (max - min) shaped
/// by the curve: 2 t^2, 3 t(2 - t), 4 t^4, 5 1 - (t - 1)^4, 6 3t^2 - 2t^3, others t.
inline float SoundDistanceGain(float minimum, float maximum, float distance, uint32_t curve) {
  if (distance >= maximum) return 0.0f;
  if (distance <= minimum) return 1.0f;
  const float t = 1.0f - (distance - minimum) / (maximum - minimum);
  switch (curve) {
    case 2:
      return t * t;
    case 3:
      return t * (2.0f - t);
    case 4:
      return t * t * t * t;
    case 5: {
      const float u = (t - 1.0f) * (t - 1.0f);
      return 1.0f - u * u;
    }
    case 6:
      return 3.0f * t * t - 2.0f * t * t * t;
    default:
      return t;
  }
}
/// 0 at or below low, 1 at or above high, linear between.
inline float SoundRamp(float value, float low, float high) {
  if (value <= low) return 0.0f;
  if (value >= high) return 1.0f;
  return (value - low) / (high - low);
}
/// What the active listener leaves of a sound with these properties: the gain of a positional
/// block of type 1-3 (the default block's type when 0), else 1, also when there is no listener.
float ListenerAttenuation(const SoundProperties* props);
/// The global default property block (every value unset when the sound data has none).
const SoundProperties& DefaultSoundProperties();

// Inline: the voice manager gains every positional voice each frame, and calls into the gain
// cost as much as its arithmetic.
namespace sound_listener_detail {
inline constexpr float kNearlyZero = 0.001f;
inline float Length3(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
// The block's value when positive, else the default block's.
inline float Positive(float own, float fallback) { return own > 0.0f ? own : fallback; }
}  // namespace sound_listener_detail

inline float SoundListener::DistanceTo(const float position[4]) const {
  const float d[3] = {position[0] - distancePosition[0], position[1] - distancePosition[1],
                      position[2] - distancePosition[2]};
  return sound_listener_detail::Length3(d);
}

inline float SoundListener::ComputeGain(const SoundProperties* props, const SoundProperties& defaults,
                                        float relative[4], float* distance) const {
  using sound_listener_detail::kNearlyZero;
  using sound_listener_detail::Positive;
  if (props == nullptr || props->positional == 0) {
    relative[0] = relative[1] = relative[2] = relative[3] = 0.0f;
    return 0.0f;
  }
  const float offset[3] = {props->position[0] - directionPosition[0], props->position[1] - directionPosition[1],
                           props->position[2] - directionPosition[2]};
  for (int row = 0; row < 3; ++row) {
    relative[row] = axes[row][0] * offset[0] + axes[row][1] * offset[1] + axes[row][2] * offset[2];
  }
  relative[1] = -relative[1];
  float direction = 1.0f;
  const float r = sound_listener_detail::Length3(relative);
  if (r > kNearlyZero) {
    const float t = SoundRamp(relative[2] / r, directionLow, directionHigh);
    if (t < 1.0f) direction = nearRange > 0.0f ? std::max(t, 1.0f - r / nearRange) : t;
  }
  const uint32_t curve = props->curve != 0 ? props->curve : defaults.curve;
  const float maximum = Positive(props->maxDistance, defaults.maxDistance) * distanceScale;
  const float minimum = Positive(props->minDistance, defaults.minDistance) * distanceScale;
  *distance = DistanceTo(props->position);
  const float distanceGain =
      std::fabs(maximum) < kNearlyZero ? 1.0f : SoundDistanceGain(minimum, maximum, *distance, curve);
  relative[3] = distanceGain * direction;
  return relative[3];
}

}  // namespace zyn
