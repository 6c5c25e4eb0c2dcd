/*
 * Settles the rope arrow on state exit along one of two paths: a keep request on the owner is
 * consumed and leaves the arrow's handle as it is, while without one the arrow and what it last
 * touched are told by named events and the handle is zeroed.
 */
#include "game/player/activities/markup/RopeRelease.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/world/PushPullHooks.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace rope_release {

constexpr const char* kKeepRopeAttached = "keep_rope_attached";
constexpr const char* kForcedTimeout = "projectileForcedTimeout";
constexpr const char* kRopeNotAttached = "evRopeProjectile_NotAttached";

void Send(Instance& to, const char* name) {
  if (EventManager* events = GetEventManager()) events->SendByName(name, &to, 0, nullptr, 0);
}

}  // namespace rope_release

void RopeRelease_Exit(StateControl* ctx) {
  Player* player = activity::PlayerOf(ctx);
  if (player == nullptr || ctx->owner == nullptr) return;
  Instance& owner = *ctx->owner;
  if (activity::OwnerBool(owner, rope_release::kKeepRopeAttached)) {
    // Only the net master passes the request on, but the flag is cleared on the other machines
    // too, so the next exit releases the rope.
    if (owner.IsNetMaster()) GetPushPullHooks().SendKeepRopeAttached(owner);
    activity::SetOwnerBool(owner, rope_release::kKeepRopeAttached, false);
    return;
  }
  if (Instance* rope = GetInstance(player->ropeArrow)) {
    rope_release::Send(*rope, rope_release::kForcedTimeout);
    const ProjectileComponent* projectile = FindProjectileComponent(rope);
    if (projectile != nullptr && projectile->lastContact != nullptr)
      rope_release::Send(*projectile->lastContact, rope_release::kRopeNotAttached);
  }
  // Zeroed even when the handle found no instance, so no stale handle outlives the exit.
  player->ropeArrow = {0, 0};
}

}  // namespace zyn
