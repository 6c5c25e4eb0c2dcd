/*
 * Samples the vision mode once per benchmark frame and adds what it sees to running totals, which
 * the getter and the log line read from one shared static state. StepVisionExercise has to run
 * once per frame, because it counts its calls as frames and finds entries by comparing with the
 * previous call.
 */
#include "game/shell/startup/VisionExercise.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "game/render/vision/VisionModeImpl.h"

namespace zyn {
namespace {

struct VisionExerciseState {
  bool wasRunning = false;
  VisionExerciseCounts counts;
};

VisionExerciseState& ExerciseState() {
  static VisionExerciseState state;
  return state;
}

}  // namespace

void StepVisionExercise() {
  VisionExerciseState& state = ExerciseState();
  const VisionModeImpl& vision = VisionModeImpl::Get();
  const bool running = vision.IsRunning();
  // An entry is the change from not running to running: off, on, on, off, on gives 2 entries and 3
  // running frames. The mode is looked at only in the entry frame, so a later change to a pulse
  // within the same run is not counted.
  if (running && !state.wasRunning) {
    ++state.counts.entries;
    if (vision.mode == VisionMode::kPulse) ++state.counts.pulses;
  }
  state.wasRunning = running;
  if (running) ++state.counts.runningFrames;
  if (vision.overlayActive != 0) ++state.counts.overlayFrames;
  state.counts.mostTargets = std::max(state.counts.mostTargets, vision.targetCount);
}

const VisionExerciseCounts& GetVisionExerciseCounts() { return ExerciseState().counts; }

void LogVisionSummary() {
  const VisionExerciseCounts& counts = ExerciseState().counts;
  Log("[Vision] instinct mode entered %u time(s) (%u as a pulse without targets), running %u frames, overlay "
      "shown %u frames, most targets %u",
      counts.entries, counts.pulses, counts.runningFrames, counts.overlayFrames, counts.mostTargets);
}

}  // namespace zyn
