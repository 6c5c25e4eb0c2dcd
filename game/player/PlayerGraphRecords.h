#pragma once
// What level logic sets on a player and her own code reads: the ghost instance her
// animation graph follows, her head-track target, her death options and the overlay she
// hosts. The action-graph player nodes write these records; nothing here acts by itself.
//
//   player.graphRecords.headTrack = {true, HandleOf(target), 0.5f, 1.0f, 0};
//   if (player.graphRecords.deathOptions.custom != 0) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

/// The head-track target: while active, her head turns toward the target with the two
/// settings and the value handed on unchanged to her head-track controller.
struct PlayerHeadTrack {
  bool active = false;
  InstanceHandle target{0, 0};
  float settings[2] = {};
  uint32_t value = 0;
};

/// How she dies: a custom death flag and its two values.
struct PlayerDeathOptions {
  uint8_t custom = 0;
  float values[2] = {};
};

struct PlayerGraphRecords {
  InstanceHandle ghost{0, 0};          ///< the animation graph's ghost; {0, 0}: none
  PlayerHeadTrack headTrack;
  PlayerDeathOptions deathOptions;
  InstanceHandle hostedOverlay{0, 0};  ///< the overlay she hosts; {0, 0}: none
};

}  // namespace zyn
