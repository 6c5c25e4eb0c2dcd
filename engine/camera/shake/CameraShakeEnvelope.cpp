/*
 * Turns an instance's movement into a smoothed factor for a shake. Update steps the follower
 * before choosing a new target, so a measurement first affects the value on the next update. If
 * the instance is gone, the follower still steps, towards the last target.
 */
#include "engine/camera/shake/CameraShakeEnvelope.h"

#include "engine/camera/CameraHostServices.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"

namespace zyn {

CameraShakePlayerVelocityEnvelope::CameraShakePlayerVelocityEnvelope(InstanceHandle instance, float minimum,
                                                                     float maximum)
    : follower_{0.0f, 0.0f, 0.0f, 0.0f, 1.0f}, instance_(instance), minimum_(minimum), maximum_(maximum) {}

void CameraShakePlayerVelocityEnvelope::Update(float dt) {
  follower_.Step(dt);
  Instance* instance = GetInstance(instance_);
  if (instance == nullptr) return;
  const float range = maximum_ - minimum_;
  if ((instance->flags & Instance::kPlayerFlag) != 0 && GetPlayerList().FindPlayerOf(*instance) != nullptr) {
    follower_.target = minimum_ + range * CameraShellServicesSlot().Get().PlayerMoveStickMagnitude(*instance);
  } else if (dt > 0.0f) {
    // A paused frame (dt 0) has no speed to measure: dividing by it would shake to NaN.
    Vector3 velocity;
    instance->GetVelocity(velocity);
    // With limits 0.2 and 1.0, a length of 8 over a 0.016 s step gives 0.2 + 0.8 * 8 / 16 = 0.6.
    // The target is not clamped to maximum_.
    follower_.target = minimum_ + range * velocity.Length() / (dt * kMillisecondsPerSecond);
  }
  follower_.rateLimit = 0.0f;
  follower_.divisor = kFollowDivisor;
}

// The value restarts from 0, even when minimum_ is higher.
void CameraShakePlayerVelocityEnvelope::Reset() {
  follower_.current = 0.0f;
  follower_.target = 0.0f;
  follower_.velocity = 0.0f;
}

}  // namespace zyn
