#pragma once
// The collision pass of an emitter whose definition turns collisions on (command 13, after
// the emitter jobs): near enough to the second pass's camera, its live particles are tested
// along their last step (every particle, or every n-th slot), answer their hits by the
// response type, and in a path emitter a stop or a colour clear takes the older part of the
// trail with it. In plane mode the height of the last counted hit stands for the ground.
//
//   zyn::CollideParticles(emitter, *emitter.definition, frameStep);

#include <cstdint>

namespace zyn {

class Instance;
struct EmitterDefinition;
struct EmitterInstance;
struct Particle;
struct ParticleCollisionSettings;

/// What the collision passes did over the run.
struct CollisionPassCounters {
  uint64_t tests = 0;
  uint64_t hits = 0;
  uint64_t hitEffects = 0;  ///< hit effects asked for on the owners
  uint64_t impactSounds = 0;
};
CollisionPassCounters& GetCollisionPassCounters();

/// The instance the emitter's rays ignore, as its data record says.
Instance* CollisionIgnoredInstance(const EmitterInstance& emitter, const EmitterDefinition& definition);
/// Tests one particle; true when it hit (and answered the hit).
bool CollideParticle(EmitterInstance& emitter, const EmitterDefinition& definition, Particle& particle, float step,
                     const ParticleCollisionSettings& settings, Instance* ignore);
/// The pass; returns the number of hits.
int32_t CollideParticles(EmitterInstance& emitter, const EmitterDefinition& definition, float step);
/// "[Effects] collisions ...": the particles tested and the hits, and the emitters' probe rays and hits.
void LogCollisionSummary();

}  // namespace zyn
