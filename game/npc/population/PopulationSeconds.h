#pragma once
// Seconds from population data that arm millisecond timers must stay well inside the clock.
//
//   if (!UsablePopulationSeconds(record->cooldown)) refuse;

#include <cmath>

inline constexpr float kMostPopulationSeconds = 2147483.0f;

inline bool UsablePopulationSeconds(float seconds) { return std::fabs(seconds) < kMostPopulationSeconds; }
