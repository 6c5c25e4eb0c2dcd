/*
 * Closes the emitter passes: both job chains are waited for, the running flags drop, and the
 * queued commands run one after another on their emitters. The flags must be down before the
 * drain, because parking, sleeping and releasing do not act directly while a pass runs. Commands
 * name emitters and particles by index, so the emitter is looked up and checked before anything
 * acts on it. Numbers without a case in the switch go to a table of installed actions.
 */
#include "engine/fx/EmitterProcess.h"

#include <memory>

#include "engine/core/jobs/JobChain.h"

#include "engine/fx/EffectInstance.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterSystem.h"

namespace zyn {

namespace {

constexpr int kProcessOptionEnabled = 0;

EmitterProcessCounters gCounters;
std::unique_ptr<JobChain> gChains[2];
constexpr uint32_t kCommandNumbers = 32;
EmitterCommandAction gActions[kCommandNumbers] = {};

bool IsUsable(const EmitterDefinition* d) {
  return d != nullptr && HasData(*d) && IsLoaded(*d) && d->options[kProcessOptionEnabled] != 0;
}

// The particles are freed first, so the release finds none left to fade and does not linger.
void Destroy(EmitterInstance& e) {
  e.particles.Free();
  EndEmitter(e);
}

void FreeParticleAndMaybeEnd(EmitterInstance& e, Particle* particle) {
  if (particle != nullptr) e.particles.Release(particle);
  // An emitter that still has its effect stays allocated with no live particles; one without an
  // effect ends with its last particle.
  if (e.owningEffect == nullptr && e.particles.LiveCount() == 0) EndEmitter(e);
}

void Execute(const EmitterCommand& c, void* /*context*/) { ExecuteEmitterCommand(c); }

}  // namespace

EmitterProcessCounters& GetEmitterProcessCounters() { return gCounters; }

void SetEmitterCommandAction(uint32_t command, EmitterCommandAction action) {
  if (command < kCommandNumbers) gActions[command] = action;
}

void EndEmitter(EmitterInstance& e) {
  // The effect is ended at once by the drain, as every other end of an emitter asks.
  if (e.owningEffect != nullptr) RequestEffect(*e.owningEffect, EffectInstance::kKillRequested);
  ReleaseEmitter(&e, false);
}

void ExecuteEmitterCommand(const EmitterCommand& c) {
  if (c.emitter >= static_cast<uint32_t>(kEmitterPoolSize)) return;
  EmitterInstance& e = GetEmitterSystem().pool.Record(static_cast<int32_t>(c.emitter));
  // An earlier command of the same drain may have released this emitter; what is still queued for
  // it is then dropped and not counted as executed.
  if (!e.IsAllocated()) return;
  ++gCounters.executed;
  // Tested ahead of the switch, so whatever the command asked for, an emitter with an unusable
  // definition is destroyed instead.
  if (!IsUsable(e.definition)) {
    ++gCounters.destroyed;
    Destroy(e);
    return;
  }
  Particle* particle = nullptr;
  // Where a command carries a value, the field must not be read as a particle index.
  if (c.particle != kEmitterCommandNone && !c.CarriesValue())
    particle = e.particles.GetRecord(static_cast<int32_t>(c.particle));
  switch (c.command) {
    case kEmitterCommandDestroy:
      Destroy(e);
      break;
    case kEmitterCommandEnd:
      EndEmitter(e);
      break;
    case kEmitterCommandFreeParticle:
      FreeParticleAndMaybeEnd(e, particle);
      break;
    case kEmitterCommandSleep:
      SleepEmitter(e);
      break;
    case kEmitterCommandPark:
      ParkEmitter(e);
      break;
    case kEmitterCommandMoveToHead:
      if (particle != nullptr) e.particles.MoveToHead(particle);
      break;
    default:
      // The table is reached only from here, so an action installed for a number that has its own
      // case above is never called.
      if (c.command < kCommandNumbers && gActions[c.command] != nullptr) {
        gActions[c.command](e, c, particle);
        break;
      }
      // Visibility, units, carriers, emission, probes, events, trails, entities and hooks
      // act through the effect spawning and scene layers; until those run here the words
      // are only counted.
      ++gCounters.deferred;
      break;
  }
}

JobChain& GetEmitterChain(int pass) {
  std::unique_ptr<JobChain>& chain = gChains[pass != 0 ? 1 : 0];
  if (chain == nullptr) chain = std::make_unique<JobChain>(JobChainOptions{0, 1});
  return *chain;
}

int32_t FinishEmitterProcess() {
  for (std::unique_ptr<JobChain>& chain : gChains) {
    if (chain == nullptr) continue;
    chain->WaitAll();
    chain->Kick();
  }
  EmitterSystem& system = GetEmitterSystem();
  system.running[0] = false;
  system.running[1] = false;
  return GetEmitterCommandQueue().Drain(&Execute, nullptr);
}

void ShutdownEmitters() {
  // Finishing comes first: with a running flag still set, releases would be posted as commands
  // instead of done.
  FinishEmitterProcess();
  ReleaseAllEmitters();
  for (std::unique_ptr<JobChain>& chain : gChains) chain.reset();
}

}  // namespace zyn
