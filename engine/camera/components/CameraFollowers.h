#pragma once
// Values that follow a target over time, shared by the camera controllers: a rate-limited
// follower, second-order springs that sub-step long frames, and a float that either blends to
// a target along a curve or follows it with one of those.
//
//   zyn::RateLimitedFollower distance = {4.0f, 4.0f, 0.0f, 0.0f, 6.0f};
//   distance.target = 6.0f;  distance.Step(dt);          // a sixth of the way per step
//   zyn::SmoothedFloat look = zyn::SmoothedFloat::At(0.0f);
//   look.spring.frequency = 2.0f;  look.spring.damping = 1.0f;  look.spring.mass = 1.0f;
//   look.SpringTo(0.5f);  look.Step(dt);  float v = look.Value();
//   look.BlendTo(0.0f, 1.0f, zyn::kBlendEaseInOut);      // no jump: starts where it is

#include <cstdint>

#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// Moves a fraction (1 / divisor) of the way to its target each step, at most the rate limit
/// per 1/30 s when one is set.
struct RateLimitedFollower {
  float current;
  float target;
  float velocity;   ///< the last step's move
  float rateLimit;  ///< per 1/30 s; 0 = none
  float divisor;

  void Step(float dt);
};

/// A damped spring towards a target that moves linearly from its previous value across the
/// frame; long frames run in sub-steps of 1 / (4 x frequency), at most 64 in a frame (a stiffer
/// spring holds its target).
struct SubsteppedSpring {
  float position;
  float target;
  float previousTarget;
  float velocity;
  float damping;    ///< ratio
  float frequency;
  float mass;       ///< 0 or below: the spring does not move
  float maxSpeed;   ///< 0 = none

  /// Nothing for dt <= 0.
  void Step(float dt);
};

/// SubsteppedSpring on four lanes; the maximum speed bounds the xyz length of the velocity.
struct SubsteppedSpringVector {
  Vector4 position;
  Vector4 target;
  Vector4 previousTarget;
  Vector4 velocity;
  float damping;
  float frequency;
  float mass;
  float maxSpeed;

  void Step(float dt);
  /// position = target = previous target = v; velocity 0.
  void Reset(const Vector4& v);
};

/// A float in one of two modes: blending to a value along a curve, or following a target with
/// a follower (distances) or a spring (look-around values). Switching modes starts from the
/// current value, never with a jump.
struct SmoothedFloat {
  bool following;      ///< 1: a tail follows; 0: the blend runs
  bool springTail;     ///< while following: the spring, else the follower
  BlendedFloat blend;
  RateLimitedFollower follower;
  SubsteppedSpring spring;  ///< its damping, frequency, mass and maximum speed are the caller's

  /// Blend mode holding `value`; both tails at rest there, with no spring set up.
  static SmoothedFloat At(float value);
  /// Following: the tail steps; blending: the blend advances.
  void Step(float dt);
  /// Following: the tail's current value; blending: the blend's value.
  float Value() const;
  /// Following: the tail's target; blending: the blend's target.
  float Target() const;
  /// Follows `target` with the follower at the rate limit (per 1/30 s) and divisor.
  void FollowTo(float target, float rateLimit, float divisor);
  /// Follows `target` with the spring.
  void SpringTo(float target);
  /// Blends from the current value to `value` over `time` along `curve`.
  void BlendTo(float value, float time, int32_t curve);
  /// Blending: not finished; following: the tail's velocity is above 0.1 (signed).
  bool IsMoving() const;

 private:
  /// Seeds the tail that is about to follow with the current value, at rest, unless it is
  /// already the one following.
  void TakeOver(bool toSpring);
};

}  // namespace zyn
