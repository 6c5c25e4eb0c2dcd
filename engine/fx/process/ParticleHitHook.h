#pragma once
// The game's particle-hit hook as the effect system calls it: the emitter, the particle and
// the surface hit are copied into the records the game's hooks read (the game never sees the
// effect system's own), and the hook's answer says whether the hit counts. A probe's hit
// reaches the hook with its offset turned into a velocity.
//
//   if (zyn::CallParticleHitHook(emitter, &particle, hit) == 0) ...   // the hit passes on
//   zyn::CallEmitterEventHook(emitter, definition, probe, hit);

#include <cstdint>

#include "game/physics/effects/EffectRecords.h"

namespace zyn {

struct EmitterDefinition;
struct EmitterInstance;
struct Particle;
struct ProbeDescriptor;
struct SurfaceHit;

/// Data flag of an emitter record: its particle hits go to the game's hook.
inline constexpr int kDataFlagHitHook = 3;

/// What the game's hook reads, built from the effect system's records.
struct ParticleHitHookRecords {
  EffectDefinition definition = {};
  EffectParticle particle = {};
  EffectEmitter emitter = {};
  ParticleHit hit = {};
};

/// Fills the game's records: the emitter placed and owned as it is, the particle (none: an
/// empty chain) and the hit, whose projectile object is the record's event hook value.
void FillParticleHitHookRecords(const EmitterInstance& emitter, const Particle* particle, const SurfaceHit& hit,
                                ParticleHitHookRecords& out);
/// The hook's answer on the hit; 1 (the hit counts) without a hook.
int32_t CallParticleHitHook(const EmitterInstance& emitter, const Particle* particle, const SurfaceHit& hit);
/// A probe hit for the hook, when the probe asks for it: its offset becomes a velocity (along
/// the ray at the definition's probe speed, or over the emitter's last step) and its event
/// hook value the record's.
void CallEmitterEventHook(const EmitterInstance& emitter, const EmitterDefinition& definition,
                          const ProbeDescriptor& probe, SurfaceHit& hit);

}  // namespace zyn
