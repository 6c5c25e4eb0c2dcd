#pragma once
// Moving emitters between the state lists and releasing them: park (wait for the owner's
// transform), unpark, sleep (give up the particles while far away), wake, release (at once,
// or lingering while its particles fade), release all. Main thread only: while an emitter
// pass runs, park, unpark and sleep do nothing and a release posts a destroy command.
//
//   zyn::ParkEmitter(e);            // list 2 -> list 1, and onto list 4
//   zyn::UnparkEmitter(e);          // once the owner's transform is rebuilt
//   if (zyn::ReleaseEmitter(&e, false) == 0) { /* it fades out and goes later */ }

#include <cstdint>

#include "engine/fx/FXView.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

/// Zeroes the record except its pool index, its allocated bit and its list-0 links.
void ResetEmitterRecord(EmitterInstance& emitter);
/// A particle pool sized from the definition, cut to what slot indices can address (logged);
/// returns capacity + spares.
int32_t AllocateEmitterParticles(EmitterInstance& emitter, const EmitterDefinition& definition);

void ParkEmitter(EmitterInstance& emitter);
void UnparkEmitter(EmitterInstance& emitter);
/// When parked and `yes`: back to the active (or, asleep, the sleeping) list at once.
void UnparkEmitterNow(EmitterInstance& emitter, bool yes);
void SleepEmitter(EmitterInstance& emitter);
/// Only when asleep: a new particle pool, then back on the list its state gives; returns it.
int WakeEmitter(EmitterInstance& emitter);
/// 1 when released (or null, or not allocated), 0 when it lingers to fade out.
int ReleaseEmitter(EmitterInstance* emitter, bool now);
/// Releases every allocated emitter at once and empties the state lists.
void ReleaseAllEmitters();
/// Releases the emitters of `instance` and every emitter whose definition's resource is gone
/// or that has a target object; with null, every emitter without an owning effect as well.
/// While the passes run it posts destroy (`now`) or end commands instead.
void ReleaseEmittersOf(const Instance* instance, bool now);
/// Unparks the waiting emitters whose owner's transform was rebuilt, measuring their view
/// distances on the way.
void ProcessWaitingEmitters(const FXView* views, int count);

}  // namespace zyn
