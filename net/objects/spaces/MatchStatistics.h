#pragma once
// How long matching takes: the last run and a smoothed duration. The first ten runs give
// their running mean, later runs an exponential average of the weight (0.1).
//
//   Corvane::MatchStatistics stats;
//   stats.Record(watch.Stop());   // stats.smoothedMs follows

#include <cstdint>

namespace Corvane {

struct MatchStatistics {
  static constexpr float kDefaultWeight = 0.1f;

  uint32_t lastMs = 0;
  float smoothedMs = 0.0f;
  float weight = kDefaultWeight;
  float accumulatedWeight = 0.0f;

  void Record(uint32_t elapsedMs) {
    lastMs = elapsedMs;
    accumulatedWeight += weight;
    const float f = accumulatedWeight < 1.0f ? weight / accumulatedWeight : weight;
    smoothedMs = (1.0f - f) * smoothedMs + f * static_cast<float>(elapsedMs);
  }
};

}  // namespace Corvane
