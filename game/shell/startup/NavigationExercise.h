#pragma once
// The benchmark run's navigation work: once the level's navigation yard is in, each in-game
// frame asks the planner for polyline paths and navprobes between seeded yard points and the
// middleware for a ray probe down onto the yard's ground, switches the yard's second obstacle
// markup on at 5 s, and keeps the middleware's call timers running. The summary logs what the
// middleware holds, what was asked and answered, and the timing table.
//
//   before the middleware's step, each benchmark frame: zyn::StepNavigationExercise();
//   at the end of the run: zyn::LogNavigationSummary();

#include <cstdint>

namespace zyn {

/// Polyline paths asked each frame.
inline constexpr uint32_t kExercisePolylinePaths = 8;
/// Navprobes asked each frame.
inline constexpr uint32_t kExerciseNavProbes = 8;

/// What the exercise asked and what came back.
struct NavigationExerciseCounts {
  uint32_t frames = 0;
  uint32_t polylinePaths = 0;
  uint32_t routesFound = 0;
  uint32_t navProbes = 0;
  uint32_t navProbeWalls = 0;
  uint32_t rayProbes = 0;
  uint32_t rayProbeHits = 0;
  bool obstacleSwitched = false;
};

/// One frame's requests; nothing until the yard's mesh is in the default space.
void StepNavigationExercise();
/// The counts so far.
const NavigationExerciseCounts& GetNavigationExerciseCounts();
/// The "[Navigation]" line and the middleware's timing table.
void LogNavigationSummary();

}  // namespace zyn
