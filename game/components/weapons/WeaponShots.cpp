// The two resolutions of a traced shot: a ray through the collision world from the origin to
// the aim, a second ray past a pass-through material, and the damage the ammunition deals to
// what it struck (through the victim's health component, else its damage listeners). Variant A
// (TraceShot, pellets) traces with the shot mask as far as the aim; variant B (TraceHitscan)
// extends the ray to the ammunition's range and tells the firing instance and the shooter
// where it struck. Each kept result is drawn as a tracer, and a locked player target the shot
// passed by is told how near it came.
#include <algorithm>

#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/FlammableComponent.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/damage/DamageServices.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/ModifiableStateCore.h"
#include "game/components/neighbours/DrawingNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/effects/EffectGameParts.h"
#include "game/physics/families/projectiles/WeaponRay.h"

namespace zyn {

namespace weapon_shots {

/// Ray masks: the shot mask of variant A, and the wide one of hitscan and second rays.
constexpr uint32_t kShotMask = 0xC7341B83;
constexpr uint32_t kWideMask = 0xC7241B83;
/// The predicted hit's mask while the weapon's last hitscan aim test met something.
constexpr uint32_t kAimedPredictionMask = 2;
/// Bit of a second ray's mask that is cleared past a pass-through material.
constexpr uint32_t kSecondRayClearedBit = 0x2;
/// Reach of the second ray past a pass-through material.
constexpr float kPassThroughReach = 50.0f;
/// "evObjectBulletStrike" as an instance message.
constexpr uint32_t kMsgBulletStrike = 0x42DC5DF4;
/// "evObjectTargetMissed" as an instance message (data: the near-miss vector).
constexpr uint32_t kMsgTargetMissed = 0x4D0005D1;
/// A tracer's colour (ARGB).
constexpr uint32_t kTracerColour = 0xFFFFD890;
/// Damage kind of a critical shot.
constexpr uint32_t kCriticalKind = DamageInfo::kDeferred;

enum class Variant { kA, kB };

struct Trace {
  Vector3 start;
  Vector3 end;
  float reach;  ///< 0: no limit
  uint32_t mask;
};

/// Casts one ray; fills `hit` and answers the struck instance (null for the world or nothing).
Instance* Cast(Instance* shooter, const Trace& trace, ShotHit* hit) {
  WeaponRayQuery query{};
  query.start = trace.start;
  query.end = trace.end;
  query.maxLength = trace.reach;
  query.mask = trace.mask;
  query.shooter = shooter;
  *hit = {};
  hit->hit = (CastWeaponRay(shooter, &query) & kWeaponRayHit) != 0;
  hit->point = query.hitPoint;
  hit->direction = query.direction;
  hit->surface = query.surface;
  if (!hit->hit) return nullptr;
  hit->instance = query.hitInstance;
  hit->group = query.group == kWeaponRayNoPrimitive ? -1 : query.group;
  hit->subGroup = query.subGroup == kWeaponRayNoPrimitive ? -1 : query.subGroup;
  Vector3 along = hit->point;
  along.SubAssign(trace.start);
  hit->distance = along.Length();
  return query.hitInstance.IsSet() ? GetInstance(query.hitInstance) : nullptr;
}

bool IsPassThrough(const AmmunitionData& ammo, uint32_t surface) {
  return ammo.passThroughTrace != 0 &&
         (surface == ammo.passThroughMaterials[0] || surface == ammo.passThroughMaterials[1]);
}

/// The ammunition's damage at the game's difficulty.
float AmmoDamage(const AmmunitionData& ammo) {
  const int32_t difficulty = DamageServicesSlot().Get().Difficulty();
  if (difficulty == 0) return ammo.damage + ammo.damageEasy;
  if (difficulty == 2) return ammo.damage + ammo.damageHard;
  return ammo.damage;
}

/// Deals the shot's damage to what it struck; a hit in one of a health component's zones is
/// reported to the scripts with the material and the damage.
void DealDamage(const AmmunitionData& ammo, const WeaponShotParams& request, Instance* firing, Instance* shooter,
                Instance& victim, const ShotHit& hit, float damageScale) {
  const float damage = AmmoDamage(ammo) * damageScale;
  if (!(damage > 0.0f)) return;
  DamageInfo info;
  info.amount = TruncateSaturated(GetWeaponDamageFactor(firing) * damage);
  info.damageType = ammo.damageType;
  info.hitPosition = hit.point;
  info.direction = hit.direction;
  info.SetSourceInstance(firing);
  info.SetResponsibleInstance(shooter);
  info.SetTargetInstance(&victim);
  info.partIndices[0] = hit.group;
  info.partIndices[1] = hit.subGroup;
  info.flags = ammo.criticalHit != 0 ? (info.flags | DamageInfo::kCriticalHit) : (info.flags & ~DamageInfo::kCriticalHit);
  if (request.flags[kShotCriticalFlag] != 0) info.kind = kCriticalKind;
  if (HealthComponent* health = FindHealthComponent(&victim)) {
    const HitZone zone = EffectGamePartsSlot().Get().EvaluateHitZone(*health, info);
    health->ReceiveDamage(info);
    if (zone.zone >= 0) GetWeaponFireNeighbour().ReportHit(zone.zone, hit.surface, damage);
  } else {
    NotifyReceiveDamage(shooter, &victim, info);
  }
}

/// A player's shot at a locked target is traced to where the target was a frame earlier: the
/// target's velocity times the frame time is taken off the end.
void LeadLockedTarget(const WeaponShotParams& request, const Instance& shooter, Vector3& end) {
  Instance* locked = request.lockedTarget.IsSet() ? GetInstance(request.lockedTarget) : nullptr;
  if (locked == nullptr || shooter.objectData == nullptr ||
      (shooter.objectData->flagWord & ObjectData::kPlayerObject) == 0)
    return;
  Vector3 motion{};
  locked->GetVelocity(motion);
  motion.MulAssign(GetShellNeighbour().FrameTime());
  end.SubAssign(motion);
}

/// On the host a burning instance that is shot is told to burn.
void StokeFire(Instance& struck) {
  const FlammableComponent* flammable = FindFlammableComponent(&struck);
  if (flammable != nullptr && flammable->IsBurning() && GetNetworkNeighbour().IsHost())
    Instance::SendMessage(&struck, kObjectBurnMessage, nullptr);
}

/// The ammunition's impulse pushes the struck body at the hit point. The ray reports no
/// surface normal: the push goes along the shot, into what it struck.
void PushStruck(const AmmunitionData& ammo, Instance& struck, const ShotHit& hit) {
  if (ammo.impulse == 0.0f) return;
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&struck);
  if (rigid == nullptr || rigid->body == nullptr) return;
  Vector3 impulse = hit.direction;
  impulse.MulAssign(ammo.impulse);
  rigid->body->ApplyImpulseAtPoint(impulse, hit.point);
}

/// A kept result drawn as a tracer.
void DrawTracer(const Vector3& from, const Vector3& to) { GetDrawingNeighbour().DrawLine(from, to, kTracerColour, true, 0.0f); }

/// The near-miss vector of a shot along [start, end] at a locked target it did not strike:
/// from the target to the nearest point of the shot's path.
Vector3 NearMiss(const Vector3& start, const Vector3& end, const Vector3& target) {
  Vector3 path = end;
  path.SubAssign(start);
  Vector3 toTarget = target;
  toTarget.SubAssign(start);
  const float lengthSquared = path.LengthSquared();
  const float t = lengthSquared > 0.0f ? std::clamp(Dot3(toTarget, path) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  Vector3 nearest = path;
  nearest.MulAssign(t);
  nearest += start;
  nearest.SubAssign(target);
  nearest.w = 0.0f;
  return nearest;
}

/// A locked player target the shot passed by hears of it with the near-miss vector.
void NotifyNearMiss(const WeaponShotParams& request, const Vector3& start, const Vector3& end, const Instance* struck) {
  Instance* locked = request.lockedTarget.IsSet() ? GetInstance(request.lockedTarget) : nullptr;
  if (locked == nullptr || locked == struck || !GetPlayerNeighbour().IsPlayer(*locked)) return;
  Vector3 miss = NearMiss(start, end, locked->position);
  if (miss.x == 0.0f && miss.y == 0.0f && miss.z == 0.0f) return;
  Instance::SendMessage(locked, kMsgTargetMissed, &miss);
}

/// The shot's resolution, shared by both variants.
Instance* Resolve(WeaponComponent& weapon, Variant variant, WeaponShotParams& request, const Vector3& origin,
                  const Vector3& aim, float damageScale, ShotHit* out) {
  ShotHit scratch;
  ShotHit* hit = out != nullptr ? out : &scratch;
  *hit = {};
  const AmmunitionData* ammo = weapon.GetAmmoObjectData();
  Instance* shooter = GetInstance(request.shooter);
  if (ammo == nullptr || shooter == nullptr) return nullptr;  // without a shooter nothing happens
  Instance* firing = request.weapon.IsSet() ? GetInstance(request.weapon) : weapon.instance;

  Trace trace{origin, aim, 0.0f, variant == Variant::kA ? kShotMask : kWideMask};
  if (variant == Variant::kA) LeadLockedTarget(request, *shooter, trace.end);
  if (variant == Variant::kB && ammo->range > 0.0f) trace.reach = ammo->range;
  Instance* struck = Cast(shooter, trace, hit);
  DrawTracer(trace.start, hit->point);
  // The ammunition's impact effect plays at each kept result: on every shot, or on every n-th.
  const bool impacts = ammo->impactEvery <= 1 || weapon.shotCounter % static_cast<uint32_t>(ammo->impactEvery) == 0;
  WeaponFireNeighbour& game = GetWeaponFireNeighbour();
  if (impacts && hit->hit) game.PlayAmmoImpact(firing, ammo->impactKind, ammo->impactEffect, hit->point);
  if (hit->hit && IsPassThrough(*ammo, hit->surface)) {
    // Past the material the shot flies on a short way from where it struck.
    Vector3 end = hit->direction;
    end.MulAssign(kPassThroughReach);
    end += hit->point;
    const Vector3 from = hit->point;
    ShotHit beyond;
    Instance* further =
        Cast(shooter, Trace{from, end, kPassThroughReach, kWideMask & ~kSecondRayClearedBit}, &beyond);
    if (beyond.hit) {
      DrawTracer(from, beyond.point);
      if (impacts) game.PlayAmmoImpact(firing, ammo->impactKind, ammo->impactEffect, beyond.point);
      beyond.distance += hit->distance;
      *hit = beyond;
      struck = further;
    }
  }
  if (struck != nullptr && request.dealsDamage != 0 && struck != shooter) {
    DealDamage(*ammo, request, firing, shooter, *struck, *hit, damageScale);
    StokeFire(*struck);
    PushStruck(*ammo, *struck, *hit);
  }
  ++weapon.shotCounter;
  NotifyNearMiss(request, trace.start, hit->point, struck);
  if (variant == Variant::kB && hit->hit) {
    BulletStrikeNotice notice{hit->direction, hit->point, struck};
    if (firing != nullptr) Instance::SendMessage(firing, kMsgBulletStrike, &notice);
    if (shooter != firing) Instance::SendMessage(shooter, kMsgBulletStrike, &notice);
  }
  return struck;
}

}  // namespace weapon_shots

using namespace weapon_shots;

Instance* WeaponComponent::TraceShot(WeaponShotParams& request, const Vector3& origin, const Vector3& aim,
                                     float damageScale, ShotHit* hit) {
  return Resolve(*this, Variant::kA, request, origin, aim, damageScale, hit);
}

Instance* WeaponComponent::PredictProjectileHit(const WeaponShotParams& request, const Vector3& origin,
                                               const Vector3& aim, ShotHit* hit) const {
  const uint32_t mask = aimedAtSomething != 0 ? kAimedPredictionMask : kWideMask;
  return Cast(GetInstance(request.shooter), Trace{origin, aim, 0.0f, mask}, hit);
}

Instance* WeaponComponent::TraceHitscan(WeaponShotParams& request, const Vector3& origin, const Vector3& aim,
                                        float damageScale, ShotHit* hit) {
  return Resolve(*this, Variant::kB, request, origin, aim, damageScale, hit);
}

}  // namespace zyn
