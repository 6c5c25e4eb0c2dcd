/*
 * Scales the velocities that players and bodies keep per frame to seconds: 2 units a frame become
 * 60 a second.
 */
#include "game/npc/locomotion/InstanceMotion.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstancePlacementParts.h"

namespace zyn {

Vector3 InstanceVelocity(Instance& instance) {
  InstancePlacementParts& parts = InstancePlacementPartsSlot().Get();
  Vector3 velocity = {};
  const bool player = (instance.flags & Instance::kPlayerFlag) != 0 && parts.FindPlayerVelocity(instance, velocity);
  if (!player && !parts.FindBodyVelocity(instance, velocity)) return {};
  return MulVectorScalar(velocity, kMotionFramesPerSecond);
}

// Asks the body only. For a player the result can therefore differ from the length of
// InstanceVelocity, which prefers the player record.
float InstanceSpeed(Instance& instance) {
  Vector3 velocity = {};
  if (!InstancePlacementPartsSlot().Get().FindBodyVelocity(instance, velocity)) return 0.0f;
  return velocity.Length() * kMotionFramesPerSecond;
}

}  // namespace zyn
