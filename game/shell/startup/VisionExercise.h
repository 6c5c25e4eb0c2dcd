#pragma once
// The benchmark run's instinct vision: once the player has been in the world for ten seconds
// she enters the instinct mode for two seconds (as her instinct input would), and the summary
// logs what the mode did: its targets, whether it ran as a pulse, the frames its overlay drew.
//
//   each benchmark frame: zyn::StepVisionExercise();
//   at the end of the run: zyn::LogVisionSummary();   // "[Vision] instinct mode ..."

#include <cstdint>

namespace zyn {

struct VisionExerciseCounts {
  uint32_t entries = 0;        ///< times the mode was entered
  uint32_t runningFrames = 0;  ///< frames it ran in (state not off)
  uint32_t overlayFrames = 0;  ///< frames its overlay was shown
  uint32_t mostTargets = 0;    ///< the most targets it held
  uint32_t pulses = 0;         ///< entries that found no target and sent a pulse
};

/// One frame of the benchmark's instinct step.
void StepVisionExercise();
const VisionExerciseCounts& GetVisionExerciseCounts();
/// The summary line.
void LogVisionSummary();

}  // namespace zyn
