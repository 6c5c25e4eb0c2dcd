/*
 * Turns one hit of a projectile into an ordered series of state changes. ProjectileImpact takes
 * the installed parts from the slot, stops early without a data block or with collision off, and
 * otherwise marks the hit before it branches: an object goes through DamageObject and then
 * HitObject, the world through HitWorld. No projectile state lives here; it is read and changed
 * through the parts, while the family data picks the case. The damage is cleared last because the
 * blast and message steps still read it.
 */
#include "game/components/projectiles/ProjectileObjectImpact.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/DamageMessage.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileHitFilters.h"

namespace zyn {

namespace {

using Step = ProjectileObjectStep;
// The damage message's kind.
constexpr int32_t kImpactDamageKind = 1;

// An instance without a collide component counts as having its collision on, so its impacts go
// through.
bool CollisionOff(const Instance& projectile) {
  const CollideComponent* collide = FindCollideComponent(&projectile);
  return collide != nullptr && (collide->flags & CollideComponent::kCollisionOff) != 0;
}

// Direct damage of a hit on an object: the blast when it has one, else the messages.
void DamageObject(ProjectileObjectParts& parts, Instance& projectile, Instance& hit, Instance& target,
                  const ThrownObjectFamilyData& data) {
  const ProjectileObjectDamage damage = parts.Damage(projectile);
  // The negated comparison also rejects a NaN amount. A projectile whose damage an earlier impact
  // cleared has 0 here and stops.
  if (!(damage.amount > 0.0f) || (data.projectileFlags & ThrownObjectFamilyData::kNoImpactDamage) != 0) return;
  // The blast replaces the messages: amount 50 with radius 3 only explodes, while amount 50 with
  // radius 0 sends 50 to the target.
  if (damage.blastRadius > 0.0f) {
    parts.Explode(projectile);
    return;
  }
  SendDamageMessage(&target, MakeDamageMessage(&projectile, damage.amount, kImpactDamageKind, damage.kinds[0],
                                               damage.kinds[1], nullptr, nullptr, kDamageExtraByte, nullptr));
  // The launcher hears about `hit`, the object struck, even when the damage went to a different
  // receiver in `target`.
  if (Instance* launcher = parts.Launcher(projectile)) Instance::SendMessage(launcher, kMsgProjectileHitSomething, &hit);
  if (data.extraHitValue != 0)
    Instance::SendMessage(&target, kMsgActionFxId, reinterpret_cast<const void*>(uintptr_t{data.extraHitValue}));
}

void HitObject(ProjectileObjectParts& parts, Instance& projectile, Instance& hit, const ThrownObjectFamilyData& data) {
  namespace Kind = ProjectileImpactKind;
  switch (data.kind) {
    case Kind::kNothing:
      return;
    case Kind::kHalt:
      parts.Apply(projectile, Step::kZeroMotionVelocity, &hit);
      return;
    case Kind::kStick:
    case Kind::kStickAndKill:
      // The stuck-to object has to be set before kFinish, because ProjectileFinish tests whether
      // it is alive and would otherwise treat the target as gone.
      parts.Apply(projectile, Step::kStickTo, &hit);
      parts.Apply(projectile, Step::kStopped, &hit);
      if (data.kind == Kind::kStickAndKill) parts.Apply(projectile, Step::kKill, &hit);
      parts.Apply(projectile, Step::kFinish, &hit);
      return;
    case Kind::kKill:
      parts.Apply(projectile, Step::kKill, &hit);
      return;
    case Kind::kStopInPlace:
      parts.Apply(projectile, Step::kPendingStoppedInPlace, &hit);
      return;
    default:  // a ricochet, and every other kind, wait in the stuck state
      parts.Apply(projectile, Step::kPendingStuck, &hit);
      return;
  }
}

void HitWorld(ProjectileObjectParts& parts, Instance& projectile, const ThrownObjectFamilyData& data) {
  namespace Kind = ProjectileImpactKind;
  const ProjectileObjectDamage damage = parts.Damage(projectile);
  // The world receives no damage message, so without a blast radius the damage has no effect here.
  if (damage.amount > 0.0f && damage.blastRadius > 0.0f && (data.projectileFlags & ThrownObjectFamilyData::kNoImpactDamage) == 0)
    parts.Explode(projectile);
  // The world has its own kind; `data.kind`, the one for objects, matters only in the last test
  // below.
  const int32_t kind = data.worldKind;
  switch (kind) {
    case Kind::kHalt:
      parts.Apply(projectile, Step::kZeroMotionVelocity, nullptr);
      parts.Apply(projectile, Step::kLand, nullptr);
      break;
    case Kind::kStick:
    case Kind::kStickAndKill:
      parts.Apply(projectile, Step::kZeroBodyVelocity, nullptr);
      parts.Apply(projectile, Step::kStopped, nullptr);
      if (kind == Kind::kStickAndKill) parts.Apply(projectile, Step::kKill, nullptr);
      break;
    // No step of its own: whether the projectile dies on the world is decided below by
    // `data.kind`.
    case Kind::kKill:
      break;
    case Kind::kStopInPlace:
      parts.Apply(projectile, Step::kZeroMotionVelocity, nullptr);
      parts.Apply(projectile, Step::kPendingStoppedInPlace, nullptr);
      break;
    default: {
      // Kinds the world does not name: a body that has come to rest lands.
      const PhysicsBody* body = ProjectileComponent::BodyOf(&projectile);
      if (body != nullptr && body->IsAsleep()) parts.Apply(projectile, Step::kLand, nullptr);
      break;
    }
  }
  // An object that dies on objects dies on the world too, unless the world holds it.
  if (data.kind == Kind::kKill && kind != Kind::kStick && kind != Kind::kStickAndKill)
    parts.Apply(projectile, Step::kKill, nullptr);
}

}  // namespace

ServiceSlot<ProjectileObjectParts>& ProjectileObjectPartsSlot() {
  // `least` is built before the slot that refers to it and so outlives it. Both are built on the
  // first call, which lets the slot be used during static initialisation elsewhere.
  static LeastProjectileObjectParts least;
  static ServiceSlot<ProjectileObjectParts> slot(least);
  return slot;
}

void ProjectileImpact(Instance& projectile, Instance* hit) {
  ProjectileObjectParts& parts = ProjectileObjectPartsSlot().Get();
  const ThrownObjectFamilyData* data = parts.Data(projectile);
  if (data == nullptr || CollisionOff(projectile)) return;
  // Comes before the player test, so a projectile that passes through a player is still marked as
  // having hit.
  parts.Apply(projectile, Step::kMarkHit, hit);
  if (hit != nullptr) {
    if ((hit->flags & Instance::kPlayerFlag) != 0) {
      // Leaves before homing and damage are cleared, so both stay available for whatever it
      // strikes next.
      if ((data->projectileFlags & ThrownObjectFamilyData::kPassesPlayers) != 0) return;
      // The kill does not end the impact; damage and the kind's steps still follow.
      if (parts.PlayerBlocksProjectiles(*hit)) parts.Apply(projectile, Step::kKill, hit);
    }
    DamageObject(parts, projectile, *hit, *ProjectileHitReceiver(hit), *data);
    HitObject(parts, projectile, *hit, *data);
  } else {
    HitWorld(parts, projectile, *data);
  }
  parts.Apply(projectile, Step::kClearHoming, hit);
  // With neither flag set, the amount becomes 0 and the next impact fails the amount test in
  // DamageObject and HitWorld.
  if ((data->projectileFlags & (ThrownObjectFamilyData::kDamageEveryImpact | ThrownObjectFamilyData::kNoImpactDamage)) == 0)
    parts.Apply(projectile, Step::kClearDamage, hit);
}

}  // namespace zyn
