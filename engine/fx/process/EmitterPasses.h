#pragma once
// The two emitter passes of a frame on the job workers. Each pass walks its state list
// (parked emitters in the first, active ones in the second), packs the emitters into small
// batches by particle weight and runs each batch as one job on the pass's chain. Jobs read
// the frame's process context and post whatever the main thread must do as commands;
// FinishEmitterProcess (EmitterProcess.h) waits for both chains and runs the commands.
//
//   zyn::SetEffectsView(0, ...);                     // the render front's view of pass 0
//   zyn::StartEmitterPass0(0, dt, &playerPosition, playerUnit);
//   zyn::SetEffectsView(1, ...);
//   zyn::StartEmitterPass1();
//   ...                                              // other frame work
//   zyn::FinishEmitterProcess();

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/fx/FXView.h"
#include "engine/world/emitters/EmitterInstance.h"

namespace zyn {

/// The emitter pointer table every job takes its slice of, refilled each frame.
inline constexpr int32_t kEmitterTableSize = 2048;
/// No new slice starts once this many entries are used.
inline constexpr int32_t kEmitterTableStop = 2031;
/// Emitters looked at for one batch, and the particle weight above which a batch closes.
inline constexpr int32_t kEmitterBatchLook = 16;
inline constexpr int32_t kEmitterBatchWeight = 64;

/// What every job of the frame reads (written only between the passes' starts).
struct EmitterProcessContext {
  int32_t viewCounts[2] = {};
  int32_t pass = 0;
  int32_t list = 0;
  uint32_t playerUnit = 0;
  Vector3 playerPosition = {};
  float frameStep = 0.0f;  ///< seconds
  FXView views[2] = {};
  const uint64_t* windMasks = nullptr;
};

/// What the passes did this frame and over the run, for the frame summary.
struct EmitterPassCounters {
  uint32_t jobs = 0;          ///< this frame
  uint32_t emitters = 0;      ///< batched this frame
  uint32_t particles = 0;     ///< live after the frame's updates
  uint32_t quads = 0;         ///< visible quads of the frame's updates
  uint64_t totalJobs = 0;
  uint64_t totalFrames = 0;
};

EmitterProcessContext& GetEmitterProcessContext();
EmitterPassCounters& GetEmitterPassCounters();

/// Main thread, once per frame after the first pass's view is filled: waiting emitters, the
/// running flag, the context, and the jobs of the parked emitters.
void StartEmitterPass0(uint32_t ignored, float frameStep, const Vector3* playerPosition, uint32_t playerUnit);
/// Main thread, after the second pass's view is filled: the active emitters' pre-updates and
/// their jobs (none when the pass has no view).
void StartEmitterPass1();
/// Forms one batch from `start` along the pass's list into the pointer table; `resume` is where
/// the next batch starts (null: none this frame). Returns the emitters taken.
int32_t FormEmitterBatch(int pass, EmitterInstance* start, EmitterInstance*& resume);
/// Gathers the frame's live particles and visible quads into the pass counters (after finish).
void CountEmitterFrame();

}  // namespace zyn
