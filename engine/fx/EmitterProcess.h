#pragma once
// The end of the emitter passes on the main thread: once the passes' jobs are done, clear the
// running flags and run the commands they posted, in order, including commands posted while
// draining. Shutting the emitters down finishes the passes and releases every emitter.
//
//   zyn::FinishEmitterProcess();      // after the frame's other work
//   zyn::ShutdownEmitters();          // level end

#include <cstdint>

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

/// What the drains ran, for the frame summary.
struct EmitterProcessCounters {
  uint32_t executed = 0;   ///< commands run
  uint32_t destroyed = 0;  ///< emitters destroyed because their definition became unusable
  uint32_t deferred = 0;   ///< commands whose actions come with effect spawning, counted only
};

EmitterProcessCounters& GetEmitterProcessCounters();

/// Asks the owning effect to stop and releases the emitter (lingering while its particles
/// fade, unless none is left).
void EndEmitter(EmitterInstance& emitter);
/// Runs one drained command on its emitter.
void ExecuteEmitterCommand(const EmitterCommand& command);
/// Clears the running flags and drains the queue; returns the number of commands run.
int32_t FinishEmitterProcess();
/// Finishes the passes and releases every emitter at once.
void ShutdownEmitters();

}  // namespace zyn
