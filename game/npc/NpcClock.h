#pragma once
// The clock NPC code keeps its timers on (the live world's game clock, in milliseconds) and
// the conversions between its seconds, milliseconds and 30 Hz frames; and the status kinds
// NPC code sends with NpcStatusEvent.

#include <cstdint>
#include <limits>

#include "game/components/neighbours/ShellNeighbour.h"

inline constexpr float kNpcSecondsToMs = 1000.0f;
inline constexpr float kNpcMsToSeconds = 0.001f;
inline constexpr uint32_t kNpcFrameRate = 30;  ///< frames per second, for whole-number sums
inline constexpr float kNpcFramesPerSecond = static_cast<float>(kNpcFrameRate);
/// Target choice runs at most this often.
inline constexpr uint32_t kNpcTargetSelectIntervalMs = 500;

/// Now on the NPC clock.
inline uint32_t NpcNow() { return zyn::GetShellNeighbour().GameClockMs(); }
/// Milliseconds of `seconds` from data, truncated and read as a clock step (a negative one
/// steps back); beyond the clock's range it saturates (NaN and far negative: 0, far positive:
/// kNpcForeverMs), where a plain conversion would be undefined.
inline constexpr uint32_t kNpcForeverMs = std::numeric_limits<uint32_t>::max();
inline uint32_t NpcMsOf(float seconds) {
  constexpr float kClockRange = 4294967296.0f;
  const float ms = seconds * kNpcSecondsToMs;
  if (!(ms > -kClockRange)) return 0;
  if (ms >= kClockRange) return kNpcForeverMs;
  return static_cast<uint32_t>(static_cast<int64_t>(ms));
}
/// Now plus `seconds`, truncated to milliseconds; a saturated duration lasts to the clock's end.
inline uint32_t NpcArmFor(float seconds) {
  const uint32_t ms = NpcMsOf(seconds);
  return ms == kNpcForeverMs ? kNpcForeverMs : NpcNow() + ms;
}
/// Seconds since `time` (the difference read unsigned).
inline float NpcSecondsSince(uint32_t time) { return static_cast<float>(NpcNow() - time) * kNpcMsToSeconds; }

/// Kinds of NpcStatusEvent.
enum NpcStatusKind : int32_t {
  kNpcStarted = 0,
  kNpcDied = 1,
  kNpcDespawnRequested = 2,
  kNpcDestroyed = 3,
  kNpcStimulus = 4,
  kNpcDamaged = 6,
  kNpcSpeedBoostEnded = 8,
  kNpcTargetChanged = 9,
  kNpcHighAlertOn = 10,
  kNpcHighAlertOff = 11,
  kNpcDespawned = 17,
};
