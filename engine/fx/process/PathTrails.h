#pragma once
// The ribbon of a path emitter (kind 1): its particles are the joints of one trail, newest
// (the head, at the emitter) to oldest (the tail). At the end of each job update of such an
// emitter the trail is rebuilt: the head and tail records follow the emitter and its last dead
// particle, the particles of this update are spread along the emitter's movement, and each
// joint's quad is joined to its newer neighbour's with the texture running by distance.
//
//   zyn::BuildTrail(emitter, definition, dt, scratch);   // inside the emitter's job

#include <cstdint>

#include "engine/fx/process/EmitterJobScratch.h"
#include "engine/world/emitters/EmitterDefinition.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "engine/world/emitters/Particle.h"

namespace zyn {

/// Rebuilds the trail's quads; a jump beyond the maximum owner distance posts a restart and
/// draws nothing instead of stretching the ribbon across it.
void BuildTrail(EmitterInstance& emitter, EmitterDefinition& definition, float dt,
                const EmitterJobScratch& scratch);
/// Places the head (`first`) at the emitter and the tail (`last`, or null) at the last dead
/// particle or sliding towards the oldest joint, with their quads in every view.
void UpdateTrailEnds(EmitterInstance& emitter, const EmitterDefinition& definition, float dt, const Particle& newest,
                     Particle* first, Particle* last, const EmitterJobScratch& scratch);
/// Spreads the `spawned` particles of this update (newest first) along the emitter's movement:
/// a path emitter's along the curve through its recent newest particles, each aged by its share
/// of `dt`; other kinds' at random points of the movement. Returns the particles placed.
int32_t SpreadNewParticles(EmitterInstance& emitter, EmitterDefinition& definition, float dt, Particle& newest,
                           int32_t spawned, const EmitterJobScratch& scratch);

}  // namespace zyn
