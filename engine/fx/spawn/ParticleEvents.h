#pragma once
// Particle events: a particle whose event value of list 0 or 1 rose starts the definition's
// event effect of that list as an FX instance on the emitter's owner, at the particle (or a
// given point) with its rotation, its event value as the first scale, and, when the
// definition asks, the emitter and particle it came from. The emitter jobs post the events;
// the command drain after the jobs starts them. A surface hit's effect starts the same way, at
// the hit with its target.
//
//   zyn::InstallParticleEventCommand();   // once, with the effects system
//   zyn::StartParticleEvent(emitter, particle, 0, nullptr, nullptr);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct EmitterInstance;
struct FXInstance;
struct Particle;

/// Starts the event effect of list `list` (0 or 1) of the particle; null when the emitter has
/// no owner effect or owner instance, its definition is missing or not loaded, there is no
/// particle, the list names no effect or the effect could not be made.
FXInstance* StartParticleEvent(EmitterInstance& emitter, const Particle* particle, int list, const Vector3* position,
                               const Vector4* rotation);
/// Lets the emitter command drain start the particle events the jobs post, and surface hits
/// start their FX instances (engine/fx/process/HitEffects.h).
void InstallParticleEventCommand();
/// The orientation of an effect at a hit: its third axis along the normal, at the position.
Matrix HitEffectOrientation(const Vector3& position, const Vector3& normal);

}  // namespace zyn
