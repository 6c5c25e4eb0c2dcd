#pragma once
// The benchmark run's flyers: once the yard's flight hall is in, 4 flying movers start over
// the yard and are sent with gotos between seeded points of the hall; each hovers where it
// arrives for a while before it is sent on. The summary logs what they did.
//
//   each benchmark frame, with the yard in: zyn::StepFlyerExercise();
//   at the end of the run: zyn::LogFlyerSummary();

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kExerciseFlyers = 4;

struct FlyerExerciseCounts {
  uint32_t frames = 0;
  uint32_t flyers = 0;
  uint32_t gotos = 0;
  /// Gotos that planned a new 3D path.
  uint32_t paths = 0;
  uint32_t waypointsPassed = 0;
  uint32_t arrivals = 0;
  /// Arrivals after which the flyer circled.
  uint32_t hovering = 0;
};

/// One frame: makes the flyers the first time, then sends on those that hovered long enough.
void StepFlyerExercise();
const FlyerExerciseCounts& GetFlyerExerciseCounts();
/// The "[Flyers]" line.
void LogFlyerSummary();

}  // namespace zyn
