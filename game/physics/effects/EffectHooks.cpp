/*
 * Connects particle events of the effect system to game state. InstallEffectHooks fills the hook
 * table, whose slots lead through thin adapters to the spawn, update and hit handlers. A hit goes
 * through the longest path: the shooter's weapon and damage record give an amount, a DamageInfo is
 * built and perhaps moved to a better hit zone, then the victim's health takes it and a push
 * follows. The files keep no state of their own; weapon, difficulty, team and hit zone questions
 * go to the service in EffectGamePartsSlot. Handlers answer 1 when they have nothing to do, and a
 * hit answers 0 when the victim's health refuses the damage.
 */
#include "game/physics/effects/EffectHooks.h"

#include <algorithm>
#include <cstring>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/effects/DisturbanceSpheres.h"
#include "game/physics/effects/EffectGameParts.h"
#include "game/physics/effects/EffectHookTable.h"
#include "game/physics/effects/EffectRecords.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/PhysicsCallbacks.h"
#include "game/physics/families/projectiles/ProjectileDamageRecord.h"

namespace zyn {

namespace {

/// The indicator effect's name: "dmgarw" and two zero bytes.
constexpr char kIndicatorEffectName[EffectDefinition::kNameBytes] = {'d', 'm', 'g', 'a', 'r', 'w', 0, 0};
// Only these two difficulty values change particle damage; at any other value the base damage
// stands without a bonus.
constexpr int32_t kEasyDifficulty = 0;
constexpr int32_t kHardDifficulty = 2;
/// A ray hit of a dynamic shape.
constexpr int32_t kDynamicHitKind = 2;
/// Priority of "no hit zone yet".
constexpr int32_t kNoPriority = 99999;
/// How many of the victim's primitives a refinement looks at.
constexpr size_t kRefineCapacity = 64;
/// Bit of the damage record's flag byte that gives the damage kParticleDamageRecordFlag.
constexpr uint8_t kDamageRecordFlagBit = 0x1;

// The emitter holds a handle, not a pointer, so the instance is looked up at each use and callers
// that dereference it must check for null first.
Instance* EmitterInstance(const EffectEmitter& emitter) { return GetInstance(emitter.instance); }

// The spawn and hit handlers both start with this test, so an emitter without the game-processing
// bit passes through them with no effect. The update handler does not ask it.
bool IsGameEmitter(const EffectEmitter* emitter) {
  return emitter != nullptr && (emitter->flags & EffectEmitter::kGameProcessing) != 0;
}

Vector3 Opaque(float alpha) { return Vector3{1.0f, 1.0f, 1.0f, alpha}; }

/// Visits the emitter's particle chain from its first particle, at most once per particle of
/// the pool (a chain that loops ends there).
template <class Visit>
void ForEachParticle(const EffectEmitter& emitter, Visit visit) {
  // The next index is read after the visit, so a visitor may change colours, position or rotation
  // but must leave the particle's chain link intact. An index outside the pool, such as the end
  // mark -1, ends the walk.
  int32_t index = emitter.firstParticle;
  for (int32_t steps = 0; steps < emitter.particleCount; ++steps) {
    EffectParticle* particle = emitter.Particle(index);
    if (particle == nullptr) return;
    visit(*particle);
    index = particle->next;
  }
}

// Definitions with transformParticles set keep particle positions relative to the emitter, so
// these go through its matrix. The beam code needs both cases in one space, because it compares
// them with a world ray hit.
Vector3 ParticlePosition(const EffectEmitter& emitter, const EffectParticle& particle) {
  const bool transform = emitter.definition != nullptr && emitter.definition->transformParticles != 0;
  return transform ? TransformPoint(particle.position, emitter.matrix) : particle.position;
}

// Casts one ray from the first to the last particle of the chain and fades the particles by their
// distance from the first. Positions stay as they are; only the first colour is rewritten, white
// with the computed alpha. A chain with fewer than two distinct end particles has no length to
// cast along, and a ray that meets nothing leaves the colours alone.
void StopBeamAtObstacle(EffectEmitter& emitter) {
  const EffectParticle* first = emitter.Particle(emitter.firstParticle);
  const EffectParticle* last = emitter.Particle(emitter.lastParticle);
  if (first == nullptr || last == nullptr || first == last) return;
  const Vector3 from = ParticlePosition(emitter, *first);
  const Vector3 to = ParticlePosition(emitter, *last);
  SimpleRayHit hit{};
  if (!RayCastGameWorld(kBeamRayMask, from, to, &hit, EmitterInstance(emitter))) return;
  // The fade covers the last kBeamFadeLength units before the hit point. With a hit at distance
  // 500, cut is 400: a particle at 300 gives 2 and is clamped to 1, one at 450 gets alpha 0.5, and
  // one at 500 or beyond gets 0.
  const float cut = Distance(from, hit.hit.point) - kBeamFadeLength;
  ForEachParticle(emitter, [&](EffectParticle& particle) {
    const float u = Distance(from, ParticlePosition(emitter, particle));
    particle.colours[0] = Opaque(std::clamp(1.0f - (u - cut) / kBeamFadeLength, 0.0f, 1.0f));
  });
}

/// The damage-direction indicators: each particle shows the indicator its id names.
int32_t DrawIndicators(EffectEmitter& emitter) {
  Instance* player = EffectGamePartsSlot().Get().LocalPlayer();
  // This 0 differs from the usual 1 and goes back through the update hook as its result; without a
  // local player no particle is touched.
  if (player == nullptr) return 0;
  const HealthComponent* health = FindHealthComponent(player);
  ForEachParticle(emitter, [&](EffectParticle& particle) {
    float alpha = 0.0f;
    // The particle id doubles as the index into the indicator records, so the bound test must come
    // before the record is read.
    const uint32_t d = particle.Id();
    // An id beyond the indicator records names none: the particle stays hidden.
    if (health != nullptr && health->indicatorCount != 0 && d < HealthComponent::kMaxIndicators) {
      const DirectionIndicator& record = health->indicators[d];
      particle.position = Vector3{record.x, record.y, 1.0f, 0.0f};
      particle.rotation.z = record.angle;
      // The fade is a linear blend from start to end: with start 1, end 0 and progress 0.25, alpha
      // is 0.75.
      const float t = record.fade.progress;
      alpha = (1.0f - t) * record.fade.start + t * record.fade.end;
      // Particles 1 and 2 show only when at least two or three indicators are active. With a count
      // of 2, ids 0 and 1 keep their alpha and id 2 is hidden, even though its record was read.
      if ((d == 1 && health->indicatorCount < 2) || (d == 2 && health->indicatorCount < 3)) alpha = 0.0f;
    }
    // Written for every particle, also when no record applied, so an indicator that has ended is
    // hidden instead of keeping its last alpha.
    particle.colours[0] = Opaque(alpha);
    particle.colours[1] = Opaque(alpha);
  });
  return 1;
}

/// The shape user record of a hit's collision entry, or null.
const ShapeUserRecord* HitOwner(const CollisionGeomEntry* entry) {
  return entry != nullptr ? GetShapeUserRecord(static_cast<const PhysicsShape*>(entry->owner)) : nullptr;
}

// Works on a copy, so the hit keeps its own direction vector. A zero direction stays zero, and the
// push made from it is then zero too.
Vector3 TravelDirection(const ParticleHit& hit) {
  Vector3 direction = hit.direction;
  direction.NormalizeOrZero();
  return direction;
}

// Writes the groups and the primitive together, as they describe the same struck part; a change to
// one without the others would make the record contradict itself. The primitive may be null here.
void RecordGroups(DamageInfo& damage, const CollisionPrimRef* primitive) {
  const PrimitiveGroups groups = EffectGamePartsSlot().Get().GroupsOf(primitive);
  damage.partIndices[0] = groups.group;
  damage.collisionGroup = groups.collisionGroup;
  damage.partIndices[1] = groups.subGroup;
  damage.primitive = primitive;
}

/// Deals the damage of a hit with a weapon record; the hook's result.
int32_t DealHitDamage(const ProjectileDamageRecord& rec, float damage, const ShotWeapon& weapon,
                      const EffectEmitter& emitter, Instance& shooter, const ParticleHit& hit, bool* stop) {
  EffectGameParts& parts = EffectGamePartsSlot().Get();
  DamageInfo info = BuildParticleDamage(rec, damage, weapon, parts.RangeRecord(shooter), emitter, shooter, hit);
  const ShapeUserRecord* owner = HitOwner(hit.entry);
  const Vector3 direction = TravelDirection(hit);
  const Vector3 push = MulVectorScalar(direction, static_cast<float>(rec.impulse));

  // An object record on the shape marks the ragdoll case. The entry can be dereferenced without a
  // test, because a non-null owner is only found through a non-null entry.
  if (owner != nullptr && owner->objectRecord != nullptr) {
    // A ragdoll part only takes the push.
    const PhysicsShape* shape = static_cast<const PhysicsShape*>(hit.entry->owner);
    if (shape->body != nullptr) {
      // The body is woken before the impulse is applied, so that a sleeping ragdoll part responds
      // to it.
      shape->body->Wake();
      shape->body->ApplyImpulseAtPoint(push, hit.position);
    }
    return 1;
  }
  const CollisionPrimRef* primitive = owner != nullptr ? owner->primitive : nullptr;
  Instance* victim = hit.victim;
  HealthComponent* health = victim != nullptr ? FindHealthComponent(victim) : nullptr;
  // The groups of the struck primitive must be in place before the refinement, which evaluates
  // this record first and copies it for each candidate.
  RecordGroups(info, primitive);
  if (primitive != nullptr && victim != nullptr) RefineParticleHit(info, health, primitive, *victim, shooter, hit);
  // Set after the refinement, so the hit zone evaluations see the record without this bit.
  if ((rec.flagByte & kDamageRecordFlagBit) != 0) info.flags |= kParticleDamageRecordFlag;

  int32_t result = 1;
  if (victim != nullptr && (victim->flags & Instance::kInCinematic) != 0) {
    // Nothing is dealt to an instance in a cinematic.
  } else if (health != nullptr) {
    result = health->ReceiveDamage(info) ? 1 : 0;
    // Refused damage ends the hit: no push is sent, and through stop the caller also leaves no
    // strike object and does not stop the shooter's effect. The weapon's follow-up still runs.
    if (result == 0) {
      *stop = true;
      return 0;
    }
  } else if (victim != nullptr) {
    // A victim without a health component is told of the damage by notification, with the weapon's
    // owner as the sender; the result stays 1.
    NotifyReceiveDamage(weapon.owner, victim, info);
  }
  // Reached also for a victim in a cinematic and for a hit without a victim: these skip the
  // damage, not the push.
  if (rec.impulse != 0) {
    const Vector3 none{};
    GetMultibodyClient().SendPhysicsPush(kParticlePushWord, victim, weapon.owner, &hit.position, push, none, none);
  }
  return result;
}

int32_t HookParticleSpawned(const EffectHookCall& call) { return OnParticleSpawned(call.emitter); }
int32_t HookEmitterUpdated(const EffectHookCall& call) { return OnEmitterUpdated(call.emitter); }
int32_t HookYes(const EffectHookCall&) { return 1; }
int32_t HookParticleHit(const EffectHookCall& call) {
  return OnParticleHit(call.emitter, call.particle, call.ignored, call.hit);
}

}  // namespace

// Sets the slots one by one and the filter last. Each call overwrites the slot's previous content,
// so running it again gives the same table.
void InstallEffectHooks() {
  SetEffectHook(kParticleSpawnedHook, &HookParticleSpawned);
  SetEffectHook(kEmitterUpdatedHook, &HookEmitterUpdated);
  SetEffectHook(kYesHook, &HookYes);
  SetEffectHook(kParticleHitHook, &HookParticleHit);
  SetParticleRayFilter(&FilterParticleRayHit);
}

int32_t OnParticleSpawned(EffectEmitter* emitter) {
  if (!IsGameEmitter(emitter)) return 1;
  Instance* instance = EmitterInstance(*emitter);
  if (instance == nullptr) return 1;
  const EffectDefinition* definition = emitter->definition;
  if (definition == nullptr) return 1;
  for (int32_t i = 0; definition->responses != nullptr && i < definition->responseCount; ++i) {
    const EffectResponse& response = definition->responses[i];
    // A radius of 0 adds no sphere. Several water responses on one definition each add their own,
    // all at the emitter's spawn point.
    if (response.kind == EffectResponse::kDisturbsWater && response.radius != 0.0f) {
      AddDisturbanceSphere(emitter->spawnPoint, response.radius);
    }
  }
  ShotWeapon weapon;
  // The strike object is left at spawn only when the instance has no weapon. With a weapon,
  // OnParticleHit leaves strikes from the damage record at the point of impact instead.
  if (definition->strikeObjectId != 0 && !EffectGamePartsSlot().Get().FindWeapon(*instance, &weapon)) {
    LeaveBulletStrike(nullptr, definition->strikeObjectId, emitter->position, emitter->direction, 0.0f, nullptr);
  }
  return 1;
}

int32_t OnEmitterUpdated(EffectEmitter* emitter) {
  if (emitter == nullptr || emitter->definition == nullptr) return 1;
  const EffectDefinition& definition = *emitter->definition;
  for (int32_t i = 0; definition.responses != nullptr && i < definition.responseCount; ++i) {
    if (definition.responses[i].kind == EffectResponse::kStopsAtObstacle) StopBeamAtObstacle(*emitter);
  }
  // All eight bytes are compared, including the trailing zeros, so a longer name that merely
  // starts with the same letters does not match.
  if (std::memcmp(definition.name, kIndicatorEffectName, sizeof(kIndicatorEffectName)) == 0) {
    return DrawIndicators(*emitter);
  }
  return 1;
}

float ParticleHitDamage(const ProjectileDamageRecord& rec, int32_t difficulty, const WeaponRangeRecord* range,
                        float distance) {
  // The bonus is added before the range curve, so distance scales it as well. With base 10, bonus
  // 5 and a curve value of 0.5 the result is 7.5, not 10.
  float damage = rec.baseDamage;
  if (difficulty == kEasyDifficulty) damage += rec.bonusAtDifficulty0;
  if (difficulty == kHardDifficulty) damage += rec.bonusAtDifficulty2;
  // A curve over [0, 0] would divide by zero: a fall-off range of 0 scales nothing.
  if (range != nullptr && range->enabled && rec.falloffRange > 0.0f) {
    damage *= EvaluateCurve(distance, 0.0f, rec.falloffRange, range->low, range->high, range->points,
                            range->pointCount);
  }
  return damage;
}

int32_t OnParticleHit(EffectEmitter* emitter, EffectParticle* particle, const void*, const ParticleHit* hit) {
  if (!IsGameEmitter(emitter) || hit == nullptr) return 1;
  Instance* shooter = EmitterInstance(*emitter);
  if (shooter == nullptr) return 1;
  EffectGameParts& parts = EffectGamePartsSlot().Get();

  ShotWeapon weapon;
  // Without a weapon there is no damage to work out; the hit only leaves its projectile object's
  // strike, and id 0 means none.
  if (!parts.FindWeapon(*shooter, &weapon)) {
    if (hit->projectileObjectId != 0) {
      LeaveBulletStrike(hit->victim, static_cast<uint16_t>(hit->projectileObjectId), hit->position, hit->normal, 0.0f,
                        hit->victim);
    }
    return 1;
  }

  int32_t result = 1;
  ProjectileDamageRecord rec;
  const char* why = nullptr;
  if (ReadProjectileDamageRecord(parts.DamageRecord(*shooter, hit->projectileObjectId), &rec, &why)) {
    // Online, a record that stops the shooter's effect does just that and returns early: no
    // damage, no strike object and no follow-up. Offline the same flag is handled after the
    // damage.
    if (parts.IsOnline() && rec.stopsShooterEffect != 0) {
      parts.StopEffect(*shooter, kShooterHitEffect);
      return 1;
    }
    const float damage =
        ParticleHitDamage(rec, parts.Difficulty(), parts.RangeRecord(*shooter), Distance(shooter->position, hit->position));
    bool stop = false;
    if (damage > 0.0f) result = DealHitDamage(rec, damage, weapon, *emitter, *shooter, *hit, &stop);
    if (!stop) {
      const uint32_t id = particle != nullptr ? particle->Id() : 0;
      // With strikeEvery 3, particles with ids 0, 3 and 6 leave a strike and 1, 2, 4 and 5 do not.
      // The <= 1 test comes first and keeps zero and negative values away from the modulo. A
      // missing particle counts as id 0 and so passes.
      if (rec.strikeObjectId != 0 && (rec.strikeEvery <= 1 || id % static_cast<uint32_t>(rec.strikeEvery) == 0)) {
        LeaveBulletStrike(hit->victim, rec.strikeObjectId, hit->position, hit->normal, rec.strikeOffset, hit->victim);
      }
      if (rec.stopsShooterEffect != 0) parts.StopEffect(*shooter, kShooterHitEffect);
    }
  }
  // Outside the record block, so the weapon hears of the hit even when no damage record could be
  // read or the damage was refused.
  if (weapon.followUp) parts.TellWeaponOfHit(*shooter, hit->position, hit->victim);
  return result;
}

DamageInfo BuildParticleDamage(const ProjectileDamageRecord& rec, float damage, const ShotWeapon& weapon,
                       const WeaponRangeRecord* range, const EffectEmitter& emitter, Instance& shooter,
                       const ParticleHit& hit) {
  DamageInfo info;
  // Saturated: a huge or non-finite product would make the conversion undefined.
  info.amount = TruncateSaturated(weapon.multiplier * damage);
  info.damageType = rec.damageType;
  info.response = static_cast<uint32_t>(rec.secondTypeWord);
  info.hitPosition = hit.position;
  if (hit.entry != nullptr) {
    info.secondPosition = hit.entry->position;
    info.orientation = hit.entry->orientation;
  }
  info.direction = hit.direction;
  info.SetSourceInstance(&shooter);
  info.SetTargetInstance(weapon.owner);
  // When the record limits criticals to the first shot, a counter of 2 or more rules them out; 0
  // and 1 still allow them.
  const bool critical = rec.allowsCritical != 0 && !(rec.criticalOnFirstShotOnly != 0 && weapon.shotCounter > 1);
  // A new record carries the critical bit; a shot keeps it only when its data allows one.
  if (!critical) info.flags &= ~kParticleDamageCritical;
  const int32_t definitionCount = emitter.definition != nullptr ? emitter.definition->count : 0;
  // Either the range record's count or the emitter definition's count above 1 makes the hit
  // multi-shot, which replaces the record's own damage kind.
  const bool multiShot = (range != nullptr && range->count > 1) || definitionCount > 1;
  info.kind = multiShot ? kMultiShotDamageKind : static_cast<uint32_t>(rec.damageKind);
  return info;
}

// Evaluates the struck primitive's zone, then rebuilds the record for each other primitive on the
// ray and keeps the one with the lowest priority number. Nothing changes when the struck primitive
// may be hit, when the victim has no health, or when the winner lies in the same zone.
void RefineParticleHit(DamageInfo& damage, HealthComponent* health, const CollisionPrimRef* primitive,
                       Instance& victim, Instance& shooter, const ParticleHit& hit) {
  EffectGameParts& parts = EffectGamePartsSlot().Get();
  DamageInfo best = damage;
  int32_t bestPriority = kNoPriority;
  HitZone first;
  if (health != nullptr) first = parts.EvaluateHitZone(*health, best);
  if (parts.MayHitPrimitive(victim, shooter, primitive)) return;

  Vector3 dir = hit.rayEnd;
  dir.SubAssign(hit.rayStart);
  dir.NormalizeOrZero();
  PrimitiveRayHit found[kRefineCapacity];
  const size_t count = parts.RayPrimitives(victim, hit.rayStart, dir, primitive, found);
  HitZone bestZone = first;
  for (size_t i = 0; i < count && i < kRefineCapacity; ++i) {
    if (health == nullptr) continue;
    // Each candidate starts from the incoming record, so amount, type and flags carry over and
    // only the struck part and position differ.
    DamageInfo candidate = damage;
    candidate.partIndices[0] = found[i].groups.group;
    candidate.collisionGroup = found[i].groups.collisionGroup;
    candidate.partIndices[1] = found[i].groups.subGroup;
    candidate.primitive = found[i].primitive;
    candidate.hitPosition = hit.rayStart;
    // The direction has unit length, so t is applied as a distance from the ray start: t 30 lies
    // 30 units along the ray.
    candidate.hitPosition += MulVectorScalar(dir, found[i].t);
    const HitZone zone = parts.EvaluateHitZone(*health, candidate);
    // Lower numbers win and ties keep the earlier find: priorities 5, 2, 2 choose the second.
    // Zones at or above kNoPriority are never chosen.
    if (zone.priority < bestPriority) {
      best = candidate;
      bestPriority = zone.priority;
      bestZone = zone;
    }
  }
  if (bestZone.zone != first.zone) damage = best;
}

// True keeps the hit, so each unanswered question (no shooter, no dynamic shape, no known owner)
// lets the ray stop there. Only a dynamic shape whose owner is on a friendly team is passed
// through.
bool FilterParticleRayHit(const ParticleRayQuery& query, const RayHit& hit) {
  if (!query.characters || query.noFilter || query.shooter == nullptr) return true;
  if (hit.kind != kDynamicHitKind) return true;
  const ShapeUserRecord* owner = HitOwner(hit.entry);
  if (owner == nullptr || owner->owner == nullptr) return true;
  return !EffectGamePartsSlot().Get().IsFriendlyTeam(*query.shooter, *owner->owner);
}

}  // namespace zyn
