/*
 * Works out how far the player's root must shift in height so that her limbs reach their goals,
 * and steps the follower of whatever carries her. UpdateRootDrop gathers readings from the limb
 * locks, Drop picks the lowest height asked for, and the spring eases toward it over several
 * frames. Both updates share one RootAdaptation, and the drop waits while the follower is moving
 * fast.
 */
#include "game/player/placement/RootAdaptation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"

namespace zyn {

namespace root_adaptation {
// The state-control entry that holds the deepest drop the limbs may ask for.
constexpr int16_t kMaxDropEntry = 101;
// Turns a frequency per second into one per frame, so the frame step g is 1 for a thirtieth of a
// second.
constexpr float kFramesPerSecond = 30.0f;
}  // namespace root_adaptation

// Does nothing on a running spring, so Drop can call it each frame without losing the velocity.
void RootDropSpring::Begin(float start) {
  if (active != 0) return;
  previousTarget = start;
  height = start;
  velocity = 0.0f;
  active = 1;
}

float RootDropSpring::Step(float z, float target, float g, float frequency, float damping) {
  namespace ra = root_adaptation;
  // A stopped clock would divide by zero below: the spring holds where it is.
  if (!(g > 0.0f)) return lastDrop;
  const float omega = frequency * kTwoPi / ra::kFramesPerSecond;
  const float k = omega * omega;
  const float c = 2.0f * damping * omega;
  // The target's own speed; damping acts on the difference from it, so the spring does not lag
  // behind a steadily moving target.
  const float u = (target - previousTarget) / g;
  // Velocity and height are solved for the end of the step, which keeps long steps from
  // overshooting wildly. With g 1, k 0.25, c 1, height 100 at rest and a steady target of 90, d is
  // 2.25, the velocity -1.11 and the new height 98.89.
  const float d = 1.0f + g * c + g * g * k;
  const float newVelocity = (velocity - g * k * height + g * k * target + g * c * u) / d;
  const float newHeight = (height + g * c * height + g * velocity + g * g * k * target + g * g * c * u) / d;
  const float drop = std::clamp(newHeight - z, -kMaxDrop, kMaxDrop);
  previousTarget = target;
  // The height is rebuilt from the clamped drop, so the next step starts within reach of z: z 500
  // and a new height of 250 store 300.
  height = z + drop;
  velocity = newVelocity;
  lastDrop = drop;
  return drop;
}

bool ReadLimbDrop(const GenericLimbLockController& lock, LimbDropReading* out) {
  const LimbLockSettings* settings = lock.Settings();
  // Bit 2 of the definition's flags asks for the root drop.
  if (!lock.IsEnabled() || settings == nullptr || (settings->flags & kLimbLockOption3) == 0) return false;
  // A goal at the origin counts as no goal.
  if (!lock.IsEngaged() || lock.Failed() || lock.TargetPosition().IsNearZero()) return false;
  Vector3 contact;
  if (!lock.EndBonePosition(&contact)) return false;
  *out = {lock.TargetPosition(), contact, settings->chain};
  return true;
}

float RootAdaptation::Drop(float z, float start, const LimbDropReading* limbs, uint32_t count, float deepest, float g,
                          float frequency, float damping) {
  float h = z;
  for (uint32_t i = 0; i < count; ++i) {
    // Only goals below the limb's reach lower h. With z 100, a goal at 40 and a contact at 52 ask
    // for 88.
    const float needed = z + (limbs[i].goal.z - limbs[i].contact.z);
    if (needed < h) {
      h = needed;
      lowestLimbGoal = limbs[i].goal;
      lowestLimbKind = limbs[i].kindWord;
    }
  }
  // A spring already running goes on when no limb asks, easing the root back to z instead of
  // snapping.
  if (h == z && spring.active == 0) return 0.0f;
  if (deepest < z - h) h = z;  // too deep a drop is ignored this frame
  if (!(g > 0.0f)) return spring.lastDrop;
  spring.Begin(start);
  return spring.Step(z, h, g, frequency, damping);
}

float Player::UpdateRootDrop(const Vector3& position) {
  namespace ra = root_adaptation;
  RootAdaptation& r = rootAdaptation;
  const bool follows = r.limbDropAlways != 0 || (link.follow != 0 && IsLinkedInstanceValid());
  const bool followerCalm = r.follower.active == 0 || std::fabs(r.follower.velocity) <= RootAdaptation::kMaxFollowerVelocity;
  // Stopping also clears the last drop, so the next run begins afresh from the start height it is
  // given.
  if (instance == nullptr || !follows || !followerCalm || r.blocked != 0 || carriedMotion.z > RootAdaptation::kMaxCarrierRise) {
    r.spring.Stop();
    return 0.0f;
  }
  LimbDropReading limbs[RootAdaptation::kMaxLimbs];
  uint32_t count = 0;
  // The count grows only on a successful read, so a lock that does not qualify leaves its slot to
  // the next one.
  for (uint32_t i = 0; i < limbLockCount && count < RootAdaptation::kMaxLimbs; ++i)
    if (limbLocks[i] != nullptr && ReadLimbDrop(*limbLocks[i], &limbs[count])) ++count;
  float deepest = 0.0f;
  GetStateControlFloat(ra::kMaxDropEntry, &deepest, kMergedController);
  return r.Drop(instance->position.z, position.z, limbs, count, deepest, GetShellNeighbour().FrameTime(),
                data.F32(PlayerRecordField::kRootDropFrequency), data.F32(PlayerRecordField::kRootDropDamping));
}

float Player::UpdateHeightFollow(const Vector3& position) {
  RootAdaptation& r = rootAdaptation;
  r.follower.enabled = r.followerEnabledSource;
  const float g = GetShellNeighbour().FrameTime();
  const bool follows = r.limbDropAlways != 0 || (link.follow != 0 && IsLinkedInstanceValid());
  PlayerHeightFollow& follower = GetPlayerHeightFollow();
  // The follower is stepped even when it may not follow, with the fifth argument true on this path
  // alone.
  if (instance == nullptr || !follows || r.blocked != 0)
    return follower.Step(r.follower, g, position, carriedMotion, true, link.handle);
  // Before it follows anything, an instance the physics left where it was starts it there.
  Vector3 at = position;
  if (r.follower.active == 0 && std::fabs(instance->position.z - instance->previousPosition.z) < RootAdaptation::kSettledHeight)
    at = instance->position;
  return follower.Step(r.follower, g, at, carriedMotion, false, link.handle);
}

// Clearing active makes the next update choose its starting point again; the root drop spring is
// not touched.
void Player::ResetHeightFollow() {
  rootAdaptation.follower.offset = 0.0f;
  rootAdaptation.follower.active = 0;
}

ServiceSlot<PlayerHeightFollow>& PlayerHeightFollowSlot() {
  static LeastPlayerHeightFollow least;
  static ServiceSlot<PlayerHeightFollow> slot(least);
  return slot;
}

}  // namespace zyn
