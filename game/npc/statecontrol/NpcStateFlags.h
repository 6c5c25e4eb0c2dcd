#pragma once
// What an NPC's state handlers set on the NPC and its other code reads: the marks and mode
// words the data's states write through their entries, the script hold, the vulnerability
// timer and the two threat tuning values the states give.

#include <cstdint>

struct NpcStateFlags {
  /// Values of `twoValuedMode` (0: never written).
  static constexpr int32_t kModeFirst = 1;
  static constexpr int32_t kModeSecond = 2;

  bool aimEvadeRequest = false;   ///< set by every update of a state holding entry 209: watch for aim
  bool modeBit4 = false;          ///< read by condition 486
  bool entry285Bit = false;       ///< follows entry 285's truth value
  bool entry286Bit = false;       ///< follows entry 286's truth value
  int32_t twoValuedMode = 0;      ///< written by condition 487
  int32_t modeWords[2] = {0, 0};  ///< written by entry 289 (0 clears the second)
  uint32_t watchedKey = 0;        ///< entry 72's key (0: none)
  float threatTuning[2] = {0.0f, 0.0f};  ///< entries 316 and 317
  bool scriptHold = false;        ///< held by script ...
  bool scriptHoldReleased = false;  ///< ... unless released
  uint32_t vulnerableUntil = 0;   ///< game milliseconds
  bool timedBroadcastSent = false;  ///< entry 641's broadcast went in this state
};
