/*
 * Moves emitters between the active, parked, waiting and asleep lists, and releases them along
 * with their buffers, probe rows and definition. The waiting list is held in addition to the list
 * that an emitter's state selects, so parking touches two lists. Parking, unparking by
 * UnparkEmitter and sleeping do nothing while the emitter system runs; a release that can't linger
 * is then posted as a command instead. Since list membership follows from the flags, an emitter
 * has to leave its list before its flags change and join the new one afterwards.
 */
#include "engine/fx/EmitterLifecycle.h"

#include <new>

#include "engine/core/log/Log.h"
#include "engine/fx/EffectInstance.h"
#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/fx/EmitterProbeCache.h"
#include "engine/fx/EmitterSystem.h"
#include "engine/fx/EmitterTimers.h"
#include "engine/fx/ParticleSteps.h"
#include "engine/instance/InstanceArray.h"

namespace zyn {

namespace {

constexpr int kReleaseOptionLooping = 10;
constexpr int kReleaseParamFadeOut = 7;

bool Running() { return GetEmitterSystem().IsRunning(); }

void AdvanceGeneration(EmitterInstance& e) {
  e.generation = (e.generation + 1) & EmitterInstance::kGenerationMask;
}

/// Starts the fade-out of a lingering emitter (only once, and not after it finished).
void StartFadeOut(EmitterInstance& e, const EmitterDefinition& d) {
  const bool canStart = e.fadeTime >= 0.0f && (e.stateFlags & EmitterInstance::kStateFinished) == 0;
  if (d.params[kReleaseParamFadeOut] > 0.0f) {
    if (canStart) e.fadeTime = -d.params[kReleaseParamFadeOut];
    return;
  }
  if (canStart) e.fadeTime = -RandomParticleLife(d);
  e.flags |= EmitterInstance::kFlagLifeEnded;
}

/// A particle emitter effect is held by its emitter alone (it is on no effect list), so an
/// emitter that lets go of one frees it; one queued for its end is freed by the drain instead.
void ForgetOwningEffect(EmitterInstance& e) {
  EffectInstance* effect = e.owningEffect;
  // The pointer is cleared before the effect can be freed, so the emitter is not left pointing at
  // a dead effect.
  e.owningEffect = nullptr;
  if (effect == nullptr || effect->Kind() != EffectInstance::kParticleEmitterEffect || effect->queued != 0) return;
  FreeEffectInstance(effect);
}

}  // namespace

// Rebuilds the record in place, keeping its pool index, allocated flag and first link. The other
// links return to their defaults, so the emitter must already be off the lists that use them.
void ResetEmitterRecord(EmitterInstance& e) {
  const int32_t index = e.poolIndex;
  const uint32_t allocated = e.flags & EmitterInstance::kFlagAllocated;
  const EmitterLink all = e.links[0];
  e.~EmitterInstance();
  new (&e) EmitterInstance();
  e.poolIndex = index;
  e.flags = allocated;
  e.links[0] = all;
}

// Returns the number of slots, spares included, or 0 when the allocation fails. GetPoolSize may
// draw a random life, so each call can advance the generator and arrive at a different size.
int32_t AllocateEmitterParticles(EmitterInstance& e, const EmitterDefinition& d) {
  const EmitterPoolSize size = GetPoolSize(d);
  const ParticlePoolLimit limit = LimitPoolSize(size.particles, size.spares);
  if (limit.limited)
    Log("Effects: emitter %d asks for %d particles; its pool keeps %d, the most its indices reach", e.poolIndex,
        size.particles, limit.particles);
  if (e.particles.Allocate(limit.particles, limit.spares) == nullptr) return 0;
  return limit.particles + limit.spares;
}

void ParkEmitter(EmitterInstance& e) {
  if (Running() || e.owningEffect == nullptr) return;
  if ((e.flags & EmitterInstance::kFlagLifeEnded) != 0 || e.IsParked()) return;
  EmitterLists& lists = GetEmitterSystem().lists;
  // A sleeping emitter stays on the asleep list and just joins the waiting list; WakeEmitter picks
  // its next list from the flags later.
  if (!e.IsAsleep()) {
    lists.Remove(kEmitterListActive, e);
    lists.Push(kEmitterListParked, e);
  }
  lists.Push(kEmitterListWaiting, e);
  e.flags |= EmitterInstance::kFlagParked;
  e.stateFlags |= EmitterInstance::kStateWaiting;
}

// Undoes ParkEmitter, testing the waiting state rather than the parked flag. A sleeping emitter
// again keeps its place on the asleep list.
void UnparkEmitter(EmitterInstance& e) {
  if (Running() || !e.IsWaiting()) return;
  EmitterLists& lists = GetEmitterSystem().lists;
  lists.Remove(kEmitterListWaiting, e);
  if (!e.IsAsleep()) {
    lists.Remove(kEmitterListParked, e);
    lists.Push(kEmitterListActive, e);
  }
  e.flags &= ~EmitterInstance::kFlagParked;
  e.stateFlags &= ~EmitterInstance::kStateWaiting;
  e.settleTime = 0.0f;
}

void UnparkEmitterNow(EmitterInstance& e, bool yes) {
  if (!yes || !e.IsParked()) return;
  EmitterLists& lists = GetEmitterSystem().lists;
  // RemoveByState finds the list from the current flags, so it has to run before the parked flag
  // is cleared and PushByState after.
  lists.RemoveByState(e);
  e.flags &= ~EmitterInstance::kFlagParked;
  lists.PushByState(e);
}

// Gives up the vertex and particle memory but keeps the definition, from which WakeEmitter sizes
// new buffers. The old particles are lost.
void SleepEmitter(EmitterInstance& e) {
  if (Running() || e.IsAsleep() || e.IsWaiting()) return;
  EmitterLists& lists = GetEmitterSystem().lists;
  lists.RemoveByState(e);
  e.stateFlags |= EmitterInstance::kStateAsleep;
  e.vertices.Free();
  e.usedVertices.store(0, std::memory_order_relaxed);
  e.particles.Free();
  lists.Push(kEmitterListAsleep, e);
}

// Returns the list the emitter is on afterwards, also when it was not asleep. The vertex buffer
// gets the slot count of the particle pool, so the particles have to be allocated first. Without a
// definition the emitter wakes with no buffers.
int WakeEmitter(EmitterInstance& e) {
  if (!e.IsAsleep()) return EmitterLists::ListByState(e);
  EmitterLists& lists = GetEmitterSystem().lists;
  lists.Remove(kEmitterListAsleep, e);
  if (e.definition != nullptr) {
    const int32_t slots = AllocateEmitterParticles(e, *e.definition);
    e.usedVertices.store(0, std::memory_order_relaxed);
    e.vertices.Allocate(slots, &e.usedVertices);
  }
  e.stateFlags &= ~EmitterInstance::kStateAsleep;
  lists.PushByState(e);
  return EmitterLists::ListByState(e);
}

// Returns 0 when the emitter lingers until its particles are gone, and 1 when it was freed, was
// not allocated or had its destruction posted. Lingering needs live particles, a loaded definition
// and `now` false. The owning effect is let go in each case, even if the emitter stays.
int ReleaseEmitter(EmitterInstance* emitter, bool now) {
  if (emitter == nullptr) return 1;
  EmitterInstance& e = *emitter;
  ForgetOwningEffect(e);
  if (!e.IsAllocated()) return 1;
  EmitterDefinition* d = e.definition;
  if (e.particles.LiveCount() > 0 && d != nullptr && IsLoaded(*d) && !now) {
    ThawChain(e.particles, *d);
    // Without looping there is nothing to fade; the remaining particles are left to run out.
    if (d->options[kReleaseOptionLooping] == 0) return 0;
    StartFadeOut(e, *d);
    return 0;
  }
  EmitterSystem& system = GetEmitterSystem();
  if (system.IsRunning()) {
    // The lists and buffers stay untouched while the system runs. The generation moves on at once,
    // although the record itself is freed later.
    PostEmitterCommand(kEmitterCommandDestroy, static_cast<uint32_t>(e.poolIndex));
    AdvanceGeneration(e);
    return 1;
  }
  if (e.IsWaiting()) system.lists.Remove(kEmitterListWaiting, e);
  if (system.picked == &e) system.picked = nullptr;
  system.lists.RemoveByState(e);
  // The counter takes the definition, so this has to come before ReleaseEmitterDefinition, which
  // may free it with the last use.
  CountLiveEmitter(d, -1);
  e.stateFlags &= ~EmitterInstance::kStateBoneSamples;
  e.vertices.Free();
  e.usedVertices.store(0, std::memory_order_relaxed);
  e.particles.Free();
  GiveBackProbeRows(e);
  ReleaseEmitterDefinition(d);
  e.definition = nullptr;
  system.pool.Free(e);
  return 1;
}

void ReleaseAllEmitters() {
  EmitterSystem& system = GetEmitterSystem();
  const int32_t count = system.pool.LiveCount();
  EmitterInstance* e = system.pool.Head();
  for (int32_t i = 0; e != nullptr && i < count; ++i) {
    // The next record is looked up before the release, because freeing an emitter gives up its
    // place in the chain. The count taken at the start bounds the walk.
    EmitterInstance* next = e->links[kEmitterListAll].next >= 0 ? &system.pool.Record(e->links[kEmitterListAll].next) : nullptr;
    ReleaseEmitter(e, true);
    e = next;
  }
  system.lists.Reset();
}

void ReleaseEmittersOf(const Instance* instance, bool now) {
  EmitterSystem& system = GetEmitterSystem();
  const uint32_t command = now ? kEmitterCommandDestroy : kEmitterCommandEnd;
  const int32_t count = system.pool.LiveCount();
  EmitterInstance* e = system.pool.Head();
  for (int32_t i = 0; e != nullptr && i < count; ++i) {
    const int32_t next = e->links[kEmitterListAll].next;
    const Instance* owner = GetInstance(e->owner);
    const bool usable = e->definition != nullptr && IsLoaded(*e->definition) && e->target == nullptr;
    // An emitter stays if it belongs to another instance and is usable, meaning it has a loaded
    // definition and no target. For a null instance it must also have an owning effect. Emitters
    // with an unusable definition therefore go whichever instance is named.
    const bool keep = instance != owner && usable && (instance != nullptr || e->owningEffect != nullptr);
    if (!keep) {
      if (system.IsRunning()) {
        PostEmitterCommand(command, static_cast<uint32_t>(e->poolIndex));
        // An end command may leave the emitter lingering, so the generation changes just for a
        // destroy.
        if (command == kEmitterCommandDestroy) AdvanceGeneration(*e);
      } else {
        ReleaseEmitter(e, now);
      }
    }
    e = next >= 0 ? &system.pool.Record(next) : nullptr;
  }
}

void ProcessWaitingEmitters(const FXView* views, int count) {
  EmitterLists& lists = GetEmitterSystem().lists;
  const int32_t waiting = lists.Count(kEmitterListWaiting);
  EmitterInstance* e = lists.Head(kEmitterListWaiting);
  for (int32_t i = 0; e != nullptr && i < waiting; ++i) {
    // Unparking takes the emitter off this list, so its successor is read first.
    EmitterInstance* next = lists.Next(kEmitterListWaiting, *e);
    // Distances are measured for each waiting emitter visited, whether or not its owner's rebuilt
    // transform then lets it unpark.
    MeasureViewDistances(*e, views, count);
    const Instance* owner = GetInstance(e->owner);
    if (owner != nullptr && (owner->flags & Instance::kTransformRebuilt) != 0) UnparkEmitter(*e);
    e = next;
  }
}

}  // namespace zyn
