#pragma once
// The benchmark run's instinct vision: the benchmark's input track holds her instinct input for
// two seconds (data/input/benchmark.track.txt), and this watch counts what the mode did each
// frame: its entries, its targets, whether it ran as a pulse, the frames its overlay drew; the
// summary logs them.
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

/// One frame of the benchmark's instinct watch.
void StepVisionExercise();
const VisionExerciseCounts& GetVisionExerciseCounts();
/// The summary line.
void LogVisionSummary();

}  // namespace zyn
