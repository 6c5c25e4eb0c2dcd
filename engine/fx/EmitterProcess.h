#pragma once
// The end of the emitter passes on the main thread: wait for the passes' job chains, clear the
// running flags and run the commands they posted, in order, including commands posted while
// draining. Shutting the emitters down finishes the passes and releases every emitter.
//
//   zyn::FinishEmitterProcess();      // after the frame's other work
//   zyn::ShutdownEmitters();          // level end

#include <cstdint>

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

class JobChain;

/// What the drains ran, for the frame summary.
struct EmitterProcessCounters {
  uint32_t executed = 0;   ///< commands run
  uint32_t destroyed = 0;  ///< emitters destroyed because their definition became unusable
  uint32_t deferred = 0;   ///< commands whose actions come with effect spawning, counted only
};

EmitterProcessCounters& GetEmitterProcessCounters();

/// A command whose action lives in a library above this one (emissions, restarts), installed
/// there; `particle` is null for commands that carry a value or name no particle.
using EmitterCommandAction = void (*)(EmitterInstance& emitter, const EmitterCommand& command, Particle* particle);
/// Installs (or, with null, removes) the action of a command number; others are ignored.
void SetEmitterCommandAction(uint32_t command, EmitterCommandAction action);

/// Asks the owning effect to stop and releases the emitter (lingering while its particles
/// fade, unless none is left).
void EndEmitter(EmitterInstance& emitter);
/// Runs one drained command on its emitter.
void ExecuteEmitterCommand(const EmitterCommand& command);
/// The job chain of an emitter pass (0 or 1), made on first use and kept until shutdown.
JobChain& GetEmitterChain(int pass);
/// Waits for both passes' jobs, clears the running flags and drains the queue; returns the
/// number of commands run.
int32_t FinishEmitterProcess();
/// Finishes the passes, releases every emitter at once and ends both job chains.
void ShutdownEmitters();

}  // namespace zyn
