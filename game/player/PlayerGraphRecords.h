#pragma once
// What level logic sets on a player and her own code reads: the ghost instance her
// animation graph follows, her head-track target, her death options, the overlay she hosts
// and the markup it attaches her to. The action-graph player nodes write these records;
// nothing here acts by itself.
//
//   player.graphRecords.headTrack = {true, HandleOf(target), 0.5f, 1.0f, 0};
//   if (player.graphRecords.deathOptions.custom != 0) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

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

struct Markup;

/// The markup level logic attaches her to: the point of its path nearest to her, the instance
/// it was found on (a composite's section where that holds it), her position along the path
/// (segment plus fraction), the markup with the handle of the instance owning it, a word the
/// attach clears, the flag word, and the game time (ms) the attach began with its timer.
struct PlayerMarkupAttach {
  /// The flag word of an attach level logic asks for.
  static constexpr uint32_t kScriptedAttach = 0x2000;
  Vector3 point = {};
  InstanceHandle owner{0, 0};
  float pathPosition = 0.0f;
  Markup* markup = nullptr;
  InstanceHandle markupOwner{0, 0};  ///< {0, 0}: a world markup
  uint32_t word = 0;
  uint32_t flags = 0;
  uint32_t startMs = 0;
  float timer = 0.0f;
};

struct PlayerGraphRecords {
  InstanceHandle ghost{0, 0};          ///< the animation graph's ghost; {0, 0}: none
  PlayerHeadTrack headTrack;
  PlayerDeathOptions deathOptions;
  InstanceHandle hostedOverlay{0, 0};  ///< the overlay she hosts; {0, 0}: none
  PlayerMarkupAttach markupAttach;
};

}  // namespace zyn
