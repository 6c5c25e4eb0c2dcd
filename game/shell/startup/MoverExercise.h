#pragma once
// The benchmark run's movers: once the navigation yard is in, 48 movers stand on it and are
// sent with gotos between seeded yard spots, and sent on again when they arrive; 8 of them
// go back and forth across the trench over its jump link, whose held jump they release
// as the game would. The summary logs what they did.
//
//   each benchmark frame, with the yard in: zyn::StepMoverExercise();
//   at the end of the run: zyn::LogMoverSummary();

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kExerciseMovers = 48;
/// Of which go across the trench.
inline constexpr uint32_t kExerciseTrenchMovers = 8;

struct MoverExerciseCounts {
  uint32_t frames = 0;
  uint32_t movers = 0;
  uint32_t gotos = 0;
  uint32_t pathsPlanned = 0;
  uint32_t arrivals = 0;
  uint32_t jumps = 0;
  uint32_t stuck = 0;
  uint32_t stillObstacles = 0;
  /// The sum of every mover's speed over every frame.
  double speedSum = 0.0;
};

/// One frame: makes the movers the first time, then sends on those that arrived.
void StepMoverExercise();
const MoverExerciseCounts& GetMoverExerciseCounts();
/// The "[Movers]" line.
void LogMoverSummary();

}  // namespace zyn
