#pragma once
// The benchmark run's occlusion queries: once the player is in the world, three query
// entities measure how much of a box at her is on screen, one of each kind (the shared box
// with its first and its second material, and the second model), placed each frame at her
// waist, chest and head as an NPC's vision probes would be. The summary logs what they saw.
//
//   each benchmark frame: zyn::StepOcclusionQueryExercise();
//   at the end of the run: zyn::LogOcclusionQuerySummary();   // "[Render] occlusion query entities ..."

#include <cstdint>

namespace zyn {

struct OcclusionQueryExerciseCounts {
  uint32_t entities = 0;     ///< query entities made
  uint32_t measuring = 0;    ///< of them, those with a query drawable
  uint32_t frames = 0;       ///< frames they were placed in
  uint32_t seenFrames = 0;   ///< frames in which some query's last count was above 0
  uint32_t mostPixels = 0;   ///< the largest count read
};

/// One frame: makes the entities the first time the player is there, then places them at her.
void StepOcclusionQueryExercise();
const OcclusionQueryExerciseCounts& GetOcclusionQueryExerciseCounts();
/// The summary line.
void LogOcclusionQuerySummary();

}  // namespace zyn
