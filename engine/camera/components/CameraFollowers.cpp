#include "engine/camera/components/CameraFollowers.h"

#include <cmath>

namespace zyn {

namespace {

// Step limits are given per 1/30 s.
constexpr float kStepsPerSecond = 30.0f;
// Sub-steps are at most a quarter of the spring's period.
constexpr float kSubstepsPerPeriod = 4.0f;
// At most this many sub-steps in one frame: a spring stiffer than that (camera data may give
// any frequency) would run without bound, or forever once a tiny sub-step no longer adds to
// the elapsed time.
constexpr float kMaxSubsteps = 64.0f;
// A following tail moving faster than this counts as moving.
constexpr float kMovingSpeed = 0.1f;

// The spring of N lanes over one frame, the maximum speed bounding the length of the
// first min(N, 3) lanes of the velocity.
template <int N>
void StepSpringLanes(float* position, const float* target, float* previousTarget, float* velocity, float damping,
                     float frequency, float mass, float maxSpeed, float dt) {
  if (!(dt > 0.0f)) return;
  if (mass > 0.0f && dt * kSubstepsPerPeriod * frequency > kMaxSubsteps) {
    // Too stiff to integrate within the bound: it holds its target, moving at the target's speed.
    for (int i = 0; i < N; ++i) {
      velocity[i] = (target[i] - previousTarget[i]) / dt;
      position[i] = target[i];
      previousTarget[i] = target[i];
    }
    return;
  }
  float h = dt;
  if (1.0f / dt < kSubstepsPerPeriod * frequency) h = 1.0f / (kSubstepsPerPeriod * frequency);
  float moving[N];
  float step[N];
  for (int i = 0; i < N; ++i) {
    step[i] = (target[i] - previousTarget[i]) * h / dt;
    moving[i] = previousTarget[i];
  }
  float elapsed = 0.0f;
  do {
    for (int i = 0; i < N; ++i) moving[i] += step[i];
    if (mass > 0.0f) {
      float a[N];
      for (int i = 0; i < N; ++i) {
        a[i] = (-(2.0f * damping * frequency * velocity[i]) - (position[i] - moving[i]) * frequency * frequency) / mass;
        velocity[i] += a[i] * h;
      }
      if (maxSpeed > 0.0f) {
        constexpr int kSpeedLanes = N < 3 ? N : 3;
        float squared = 0.0f;
        for (int i = 0; i < kSpeedLanes; ++i) squared += velocity[i] * velocity[i];
        const float speed = std::sqrt(squared);
        if (speed > maxSpeed) {
          const float scale = maxSpeed / speed;
          for (int i = 0; i < N; ++i) velocity[i] *= scale;
        }
      }
      for (int i = 0; i < N; ++i) position[i] += velocity[i] * h + a[i] * h * h * 0.5f;
    }
    elapsed += h;
  } while (elapsed < dt);
  for (int i = 0; i < N; ++i) previousTarget[i] = target[i];
}

}  // namespace

void RateLimitedFollower::Step(float dt) {
  velocity = (target - current) / divisor;
  if (rateLimit != 0.0f) {
    const float limit = rateLimit * kStepsPerSecond * dt;
    if (velocity > limit) velocity = limit;
    if (velocity < -limit) velocity = -limit;
  }
  current += velocity;
}

void SubsteppedSpring::Step(float dt) {
  StepSpringLanes<1>(&position, &target, &previousTarget, &velocity, damping, frequency, mass, maxSpeed, dt);
}

void SubsteppedSpringVector::Step(float dt) {
  // Vector4 is four packed floats: its lanes are walked from x.
  StepSpringLanes<4>(&position.x, &target.x, &previousTarget.x, &velocity.x, damping, frequency, mass, maxSpeed, dt);
}

void SubsteppedSpringVector::Reset(const Vector4& v) {
  position = target = previousTarget = v;
  velocity = {};
}

SmoothedFloat SmoothedFloat::At(float value) {
  SmoothedFloat out;
  out.following = false;
  out.springTail = false;
  out.blend = BlendedFloat::At(value);
  out.follower = {value, value, 0.0f, 0.0f, 1.0f};
  out.spring = {value, value, value, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  return out;
}

void SmoothedFloat::Step(float dt) {
  if (!following)
    blend.Advance(dt);
  else if (springTail)
    spring.Step(dt);
  else
    follower.Step(dt);
}

float SmoothedFloat::Value() const {
  if (!following) return blend.GetValue();
  return springTail ? spring.position : follower.current;
}

float SmoothedFloat::Target() const {
  if (!following) return blend.target;
  return springTail ? spring.target : follower.target;
}

void SmoothedFloat::TakeOver(bool toSpring) {
  if (following && springTail == toSpring) return;
  const float value = Value();
  if (toSpring) {
    spring.position = spring.target = spring.previousTarget = value;
    spring.velocity = 0.0f;
  } else {
    follower.current = follower.target = value;
    follower.velocity = 0.0f;
  }
  following = true;
  springTail = toSpring;
}

void SmoothedFloat::FollowTo(float value, float rateLimit, float divisor) {
  TakeOver(false);
  follower.target = value;
  follower.rateLimit = rateLimit;
  follower.divisor = divisor;
}

void SmoothedFloat::SpringTo(float value) {
  TakeOver(true);
  spring.previousTarget = spring.target;
  spring.target = value;
}

void SmoothedFloat::BlendTo(float value, float time, int32_t curve) {
  if (following) blend = BlendedFloat::At(Value());
  following = false;
  blend.SetTarget(value, time, curve);
}

bool SmoothedFloat::IsMoving() const {
  if (!following) return blend.progress != 1.0f;
  return (springTail ? spring.velocity : follower.velocity) > kMovingSpeed;
}

}  // namespace zyn
