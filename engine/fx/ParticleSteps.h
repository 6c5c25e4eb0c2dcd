#pragma once
// The per-particle steps the particle update, spawning and trails call: ageing, the copy of
// the emitter time, size, motion (gravity, turbulence, orbit, attraction, speed and travel
// limits), quad corners, texture-sheet frame and rectangle, event values, and the pool walks
// over chained particles. Each takes the particle's runtime definition; a `TrackPosition` is
// the particle's place on the definition's tracks (GetTrackPosition).
//
//   zyn::AdvanceParticleCycle(p, d, dt);
//   if (zyn::AdvanceParticleAge(p, d, dt), (p.flags & zyn::Particle::kFlagDied) == 0) {
//     zyn::TrackPosition at = zyn::GetTrackPosition(p.age, p.life);
//     zyn::MoveParticle(p, d, at, dt, emitterMatrix, previousEmitterPosition, target, seed);
//   }
//
// Motion draws from the seed it is given: a job passes its own, the main thread the shared
// one (RandomLcgSeed), so concurrent jobs never share a generator.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/world/emitters/ParticlePool.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

/// The new age: advances only once updated and not ageless; past the life it dies and the
/// age stops at the life.
float AdvanceParticleAge(Particle& p, const EmitterDefinition& d, float dt);
/// The particle's copy of the emitter time after `dt`: stops at the cycle length when the
/// definition does not loop or the particle keeps its emitter age, else wraps.
float AdvanceParticleCycle(Particle& p, const EmitterDefinition& d, float dt);
/// World size = track 6 x spin + track 4 x start size x `factor`.
void UpdateParticleSize(Particle& p, const EmitterDefinition& d, TrackPosition at, float factor);
/// One motion step; `emitter` is the emitter's transform now, `previousEmitter` its position
/// one step before, `target` the point attraction pulls to; `seed` feeds turbulence.
void MoveParticle(Particle& p, const EmitterDefinition& d, TrackPosition at, float dt, const Matrix& emitter,
                  const Vector3& previousEmitter, const Vector3& target, uint32_t& seed);
/// The quad's corner offsets from the current size at depth `depth`.
void UpdateParticleCorners(Particle& p, const EmitterDefinition& d, float depth);
/// The texture-sheet frame for the particle's age.
void UpdateParticleFrame(Particle& p, const EmitterDefinition& d);
/// The quad's four texture coordinates for its frame (u scale, u offset, v length, v start).
void UpdateParticleTextureRect(Particle& p, const EmitterDefinition& d, float uScale, float uOffset, float vLength,
                               float vStart);
/// The value of the event each targeted event list crossed this step, else 0.
void UpdateParticleEvents(Particle& p, const EmitterDefinition& d, float dt);
/// Track 24 + n at the particle's age and life (0 without definition or outside the tracks).
float GetParticleTrackAt(const Particle& p, const EmitterDefinition* d, int n);
/// (0, 0, -10) for a downward vector, else the vector times (1 - 2 x blend) flattened to z 0.
Vector3 FlattenByBlend(const Particle& p, const Vector3& v);

/// Marks every particle from the newest (at most the capacity) as died.
void KillAllParticles(ParticlePool& pool);
/// Kinds 3 and 5, or option 31: clears the ageless flag on the whole live chain.
void ThawChain(ParticlePool& pool, const EmitterDefinition& d);
/// From the oldest, thaws (live count - integer 0) particles towards the newest and returns
/// the one reached (null when the walk leaves the pool).
Particle* ThawOldest(ParticlePool& pool, const EmitterDefinition& d);

/// Entry 0 of a chain measure holds the segment count, entry kChainTotal the total length.
inline constexpr int kChainMostSegments = 799;
inline constexpr int kChainTotal = 801;
inline constexpr int kChainEntries = kChainTotal + 1;
/// Segment lengths along `next` links from `first` (the point before it being `before`'s
/// position), then to `last` when given; returns the segment count. `out` holds kChainEntries.
int32_t MeasureChain(const ParticlePool& pool, const Particle& first, const Particle& before, const Particle* last,
                     float* out);
/// The eight trail u/v values (b, a), (b + 1, a), (b + 1, a), (b, a).
void GetTrailUVs(float a, float b, float out[8]);
/// Kind 1: the first point; 2: linear between two at t; 3: the quadratic through three at
/// t / 2; else zero.
Vector3 CurvePoint(float t, const Vector3* points, int kind);
/// A unit direction kept on the near side of `axis` (left unnormalised at length 0).
Vector3 ClampedDirection(const Vector3& from, float a, const Vector3& axis, float b, const Vector3& to);

}  // namespace zyn
