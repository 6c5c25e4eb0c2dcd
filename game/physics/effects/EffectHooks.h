#pragma once
// The game's effect hooks: particles that disturb water and leave strike objects, beams that
// stop at the first obstacle, the damage-direction indicator effect, particle hits that deal
// damage and push ragdolls, and the filter that lets particle rays pass friendly characters.
//
//   zyn::InstallEffectHooks();                      // once, at instance-system start-up

#include <cstdint>

namespace zyn {

class HealthComponent;
class Instance;
struct CollisionPrimRef;
struct DamageInfo;
struct EffectEmitter;
struct EffectParticle;
struct ParticleHit;
struct ParticleRayQuery;
struct ProjectileDamageRecord;
struct RayHit;
struct ShotWeapon;
struct WeaponRangeRecord;

/// The mask of the beam's obstacle ray.
inline constexpr uint32_t kBeamRayMask = 0x82251983;
/// How far past an obstacle a beam fades out.
inline constexpr float kBeamFadeLength = 100.0f;
/// The physics push word of a particle hit.
inline constexpr uint32_t kParticlePushWord = 7;
/// The shooter's effect a hit may stop.
inline constexpr int32_t kShooterHitEffect = 1;
/// The damage kind of a hit from a multi-shot weapon or effect.
inline constexpr uint32_t kMultiShotDamageKind = 3;
/// Damage flags a particle hit may set.
inline constexpr uint32_t kParticleDamageRecordFlag = 0x80;
inline constexpr uint32_t kParticleDamageCritical = 0x200;

/// Fills the four hook slots and the particle ray filter.
void InstallEffectHooks();

int32_t OnParticleSpawned(EffectEmitter* emitter);
int32_t OnEmitterUpdated(EffectEmitter* emitter);
/// Nonzero: the particle reacts to the hit; 0: it passes on.
int32_t OnParticleHit(EffectEmitter* emitter, EffectParticle* particle, const void* ignored, const ParticleHit* hit);
/// False lets the ray pass a friendly character.
bool FilterParticleRayHit(const ParticleRayQuery& query, const RayHit& hit);

/// The damage a hit deals before the weapon's multiplier: base, the difficulty's bonus, and the
/// range record's distance curve when it is enabled (a fall-off range of 0 or less: no scaling).
float ParticleHitDamage(const ProjectileDamageRecord& rec, int32_t difficulty, const WeaponRangeRecord* range,
                        float distance);

/// The damage record of a hit: amount (the weapon's multiplier times `damage`, truncated and
/// saturated), types, positions, source and owner, the critical allowance and the kind.
DamageInfo BuildParticleDamage(const ProjectileDamageRecord& rec, float damage, const ShotWeapon& weapon,
                               const WeaponRangeRecord* range, const EffectEmitter& emitter, Instance& shooter,
                               const ParticleHit& hit);

/// Looks among the victim's other primitives on the hit's ray for a better hit zone.
void RefineParticleHit(DamageInfo& damage, HealthComponent* health, const CollisionPrimRef* primitive,
                       Instance& victim, Instance& shooter, const ParticleHit& hit);

}  // namespace zyn
