#pragma once
// The states the first player's controllers entered over a level, counted by controller and
// state (her default states at their start included), for the run's end: which parts of her
// play the level reached and how often.
//
//   zyn::StartPlayerStateTally();   // the level start: from zero, listening
//   zyn::LogPlayerStateTally("Level end");   // one line, by controller and state name
//
// Main thread only.

#include <cstdint>
#include <string>

namespace zyn {

/// Controllers and states per controller that are counted; later ones go uncounted.
inline constexpr uint32_t kTalliedControllers = 4;
inline constexpr uint32_t kTalliedStates = 32;

struct PlayerStateTally {
  uint32_t entered[kTalliedControllers][kTalliedStates] = {};
  /// The name her definition gives each state entered, kept as the state was entered (her
  /// object data may be gone by the log); empty: unnamed, logged by its index.
  std::string names[kTalliedControllers][kTalliedStates];
  uint32_t uncounted = 0;  ///< entries of states beyond the table
};

/// Starts counting from zero and listens to the state controls.
void StartPlayerStateTally();
/// The counts so far.
const PlayerStateTally& GetPlayerStateTally();
/// Counts one entry of state `state` of controller `slot`, named `name` (null: unnamed);
/// states beyond the table go uncounted.
void CountStateEntered(PlayerStateTally& tally, uint32_t slot, uint32_t state, const char* name);
/// The counted states by controller name, each by its name (its index when unnamed) and count:
/// " locomotion standing x2 moving x1; weapon 0 x1", or " none".
std::string DescribeStateTally(const PlayerStateTally& tally);
/// Logs "<when>: states entered" with every counted state by controller and state name.
void LogPlayerStateTally(const char* when);

}  // namespace zyn
