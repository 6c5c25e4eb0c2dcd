#pragma once
// The wind on one particle: the sources of its cached mask summed at its position and scaled
// by the definition's wind response.
//
//   zyn::ApplyParticleWind(particle, definition, dt, nullptr);   // drift grows by the wind

#include "engine/core/math/Vector.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

/// Zero without sources in the particle's mask; else their wind at its position x 500 x `factor`.
Vector4 ParticleWind(const Particle& particle, float factor);
/// With a positive wind response (parameter 32): option 24 clear grows the drift velocity by
/// `dt` x the wind; set, adds the wind to `velocity` when one is given.
void ApplyParticleWind(Particle& particle, const EmitterDefinition& definition, float dt, Vector3* velocity);

}  // namespace zyn
