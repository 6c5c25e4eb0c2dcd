#pragma once
// What the cover activity keeps of her between frames: the smoothed offsets from each hand to
// the cover line (three frames each) and the frame counters of her last crouch and exploration
// cover changes.

#include <cstdint>

#include "game/player/activities/movement/VectorHistory.h"

namespace zyn {

struct CoverTrack {
  static constexpr uint32_t kHistorySamples = 3;

  VectorHistory<kHistorySamples> left;
  VectorHistory<kHistorySamples> right;
  uint32_t crouchChangeFrame = 0;       ///< frame counter of the last crouch change
  uint32_t explorationChangeFrame = 0;  ///< ... of the last exploration cover change
};

}  // namespace zyn
