#pragma once
// The value her script times (native 96): a mode, a pending byte, a start and an end value, a
// duration and the game time it started. Nothing in the game reads it yet; a script sets it.
//
//   activityData->timedValue.Set(PlayerTimedValue::kStartNow, 1.5f, GetShellNeighbour().GameClockMs());

#include <cstdint>

namespace zyn {

struct PlayerTimedValue {
  /// Modes: take the start and end from her current animation record, keep the start values
  /// with a new duration, start now with a duration in seconds.
  static constexpr int32_t kFromAnimation = 0;
  static constexpr int32_t kKeepStart = 1;
  static constexpr int32_t kStartNow = 2;
  static constexpr float kMillisecondsPerSecond = 1000.0f;

  /// Stores the mode and marks the value pending; the modes above set their fields, any
  /// other mode stores the mode only. She keeps no current animation record, so mode 0
  /// starts and ends at 0.
  void Set(int32_t newMode, float x, uint32_t nowMs);

  int32_t mode = 0;
  uint8_t pending = 0;
  float start = 0.0f;
  float end = 0.0f;
  float duration = 0.0f;  ///< modes 0 and 1: as given; mode 2: milliseconds
  uint32_t startTime = 0;  ///< game ms mode 2 started at
};

}  // namespace zyn
