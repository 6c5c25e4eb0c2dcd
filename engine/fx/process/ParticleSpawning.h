#pragma once
// How many particles an emitter makes in an update, where each starts inside the emitter's
// spawn shape and every starting value of a new particle; the wander point particles can aim
// at. Runs inside the emitter's job; the draws come from the job's own effects seed.
//
//   const int32_t made = zyn::UpdateEmission(e, *e.definition, dt, scratch);
//   zyn::Vector4 offset = zyn::SampleSpawnOffset(definition, serial);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/fx/process/EmitterJobScratch.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

/// The spawn delay, then (kind 5 with probes: a probe request instead) the update's emission;
/// returns the particles made.
int32_t UpdateEmission(EmitterInstance& emitter, EmitterDefinition& definition, float dt,
                       const EmitterJobScratch& scratch);
/// The particles owed this update: a burst, once, or the rate with its carry.
int32_t EmissionCount(EmitterInstance& emitter, const EmitterDefinition& definition, float dt);
/// Up to `count` particles (no more than are free); a pool that gives out posts the rest as a
/// deferred emission. Returns the particles made.
int32_t SpawnParticles(EmitterInstance& emitter, EmitterDefinition& definition, const EmitterJobScratch& scratch,
                       int32_t count);
/// Every starting value of a particle just taken from the emitter's pool.
void InitParticle(EmitterInstance& emitter, EmitterDefinition& definition, Particle& particle,
                  const EmitterJobScratch& scratch);
/// A point of the spawn shape (box between the inner and outer extents, ring or capsule) in
/// emitter space, fourth component 1.
Vector4 SampleSpawnOffset(const EmitterDefinition& definition, int32_t serial);
/// Moves the wander point towards its target, drawing a new target once it stops closing in.
void UpdateWander(EmitterInstance& emitter, EmitterDefinition& definition, float dt);
/// The emission state of a (re)started emitter: nothing emitted, no carry, no recent serials.
void ResetEmission(EmitterInstance& emitter, const EmitterDefinition& definition);

}  // namespace zyn
