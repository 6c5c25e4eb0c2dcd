#pragma once
// What an emitter keeps of its particles and posts for them: the last particle's state, the
// particle-event and collision commands for the main thread, and the shift of every point it
// keeps when the world origin moves.
//
//   zyn::RememberLastParticle(e, particle, dt, nullptr);
//   zyn::PostParticleEvents(e, definition, particle);      // command 11 per event crossed

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

/// Stores the particle's age, size, colour, position and velocity (its step over `dt`, zero
/// for no step) as the emitter's last particle; copies the position to `copyTo` when given.
void RememberLastParticle(EmitterInstance& emitter, const Particle& particle, float dt, Particle* copyTo);
/// Posts command 11 for each targeted event list whose value this step is positive.
void PostParticleEvents(const EmitterInstance& emitter, const EmitterDefinition& definition, const Particle& particle);
/// With option 27 and parameter 2 beyond the emitter's distance: posts command 9.
void PostCollisionRequest(const EmitterInstance& emitter, const EmitterDefinition& definition);
/// Adds `offset` to every world-space point of the emitter and its live particles.
void ShiftEmitterOrigin(EmitterInstance& emitter, const Vector3& offset);
/// ShiftEmitterOrigin for every allocated emitter.
void ShiftAllEmitterOrigins(const Vector3& offset);

}  // namespace zyn
