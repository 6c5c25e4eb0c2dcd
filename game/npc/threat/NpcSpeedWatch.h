#pragma once
// The watch an NPC keeps on how fast its target moves: once set, the time the target last ran
// faster than the watch speed is stamped, for the states and actions that react to a fleeing
// or charging target.

#include <cstdint>

struct NpcSpeedWatch {
  float speed = 0.0f;            ///< units per second the target must exceed
  float secondValue = 0.0f;      ///< the watch's second value, kept for the reader of the stamp
  float durationSeconds = 0.0f;  ///< how long a stamp counts
  bool watchAttackTarget = false;  ///< watch the attack target (falling back to the target)
  uint32_t seenFastAt = 0;  ///< game milliseconds of the last fast sighting; 0: none

  /// Set: both values non-zero and a positive duration.
  bool IsSet() const { return speed != 0.0f && secondValue != 0.0f && durationSeconds > 0.0f; }
};
