#pragma once
// Envelope objects that scale a playing shake further: the shake slot that owns one updates
// it with its own step and multiplies its weight by the envelope's value. The velocity
// envelope grows the shake with how fast an instance moves (for a player, how far the
// movement stick is pushed).
//
//   slot.SetVelocityEnvelope(HandleOf(player), 0.2f, 1.0f);   // weight 0.2 standing, 1 at full tilt

#include "engine/camera/components/CameraFollowers.h"
#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class ICameraShakeEnvelope {
 public:
  virtual ~ICameraShakeEnvelope() = default;
  /// Steps the envelope by the slot's step (seconds; 0 while paused).
  virtual void Update(float dt) = 0;
  virtual void Reset() = 0;
  /// The factor on the slot's weight.
  virtual float GetValue() const = 0;
};

/// minimum + (maximum - minimum) x the followed instance's speed (or a player's movement
/// stick), smoothed by a follower that moves a sixth of the way each step.
class CameraShakePlayerVelocityEnvelope final : public ICameraShakeEnvelope {
 public:
  /// Speeds are measured per millisecond of the step: a speed of 1000 units a second per
  /// second of step gives the maximum.
  static constexpr float kMillisecondsPerSecond = 1000.0f;
  static constexpr float kFollowDivisor = 6.0f;

  CameraShakePlayerVelocityEnvelope(InstanceHandle instance, float minimum, float maximum);
  /// Steps the follower, then aims it at the value for the instance; while the step is 0 or
  /// less (a paused frame) the aim stays where it was.
  void Update(float dt) override;
  /// Current, target and velocity 0.
  void Reset() override;
  float GetValue() const override { return follower_.current; }

  float Target() const { return follower_.target; }

 private:
  RateLimitedFollower follower_;
  InstanceHandle instance_;
  float minimum_;
  float maximum_;
};

}  // namespace zyn
