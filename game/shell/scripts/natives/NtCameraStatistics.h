#pragma once
// Counters of what scripts did to cameras, for the benchmark's camera summary.
//
//   ++zyn::GetScriptCameraStatistics().shakesStarted;

#include <cstdint>

namespace zyn {

struct ScriptCameraStatistics {
  uint32_t valuesAttached = 0;  ///< camera values attached to an instance's active camera
  float degreesTurned = 0.0f;   ///< the yaw turns scripts asked for, in degrees, summed unsigned
  uint32_t shakesStarted = 0;   ///< shakes that got a slot
  int32_t highestSlot = -1;     ///< the highest slot such a shake got
  uint32_t shakesFaded = 0;     ///< fade-outs asked for (one resource or all)
};

/// The process's counters.
ScriptCameraStatistics& GetScriptCameraStatistics();

}  // namespace zyn
