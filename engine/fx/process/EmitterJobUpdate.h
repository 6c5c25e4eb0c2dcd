#pragma once
// One emitter's update inside an emitter job: its timers and emission, then every live
// particle's update, the deaths and respawns, and the commands the main thread must run for it
// (destroy, end, sleep, park, re-sort, hooks, collisions). Touches only the emitter, its
// particles, its vertex buffer and the command queue.
//
//   const int32_t quads = zyn::JobUpdateEmitter(e, *e.definition, dt, scratch);

#include <cstdint>

#include "engine/fx/process/EmitterJobScratch.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

/// Advances the emitter and its particles by `dt`; returns the visible quads.
int32_t JobUpdateEmitter(EmitterInstance& emitter, EmitterDefinition& definition, float dt, EmitterJobScratch& scratch);
/// The commands that end an update; stores the visible-quad count. False when the update
/// stops early (the emitter is destroyed or finished), so a path emitter builds no trail.
bool FinishJobUpdate(EmitterInstance& emitter, const EmitterDefinition& definition, int32_t visible, bool sortChanged,
                     float largestSort);

}  // namespace zyn
