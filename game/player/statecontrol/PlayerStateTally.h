#pragma once
// The states the first player's controllers entered over a level, counted by controller and
// state (her default states at their start included), for the run's end: which parts of her
// play the level reached and how often.
//
//   zyn::StartPlayerStateTally();   // the level start: from zero, listening
//   zyn::LogPlayerStateTally("Level end");   // one line, by controller
//
// Main thread only.

#include <cstdint>

namespace zyn {

/// Controllers and states per controller that are counted; later ones go uncounted.
inline constexpr uint32_t kTalliedControllers = 4;
inline constexpr uint32_t kTalliedStates = 32;

struct PlayerStateTally {
  uint32_t entered[kTalliedControllers][kTalliedStates] = {};
  uint32_t uncounted = 0;  ///< entries of states beyond the table
};

/// Starts counting from zero and listens to the state controls.
void StartPlayerStateTally();
/// The counts so far.
const PlayerStateTally& GetPlayerStateTally();
/// Logs "<when>: states entered" with every counted state by controller name and index.
void LogPlayerStateTally(const char* when);

}  // namespace zyn
