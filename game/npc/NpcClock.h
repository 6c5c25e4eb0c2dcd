#pragma once
// The clock NPC code keeps its timers on (the live world's game clock, in milliseconds) and
// the conversions between its seconds, milliseconds and 30 Hz frames; and the status kinds
// NPC code sends with NpcStatusEvent.

#include <cstdint>

#include "game/components/neighbours/ShellNeighbour.h"

inline constexpr float kNpcSecondsToMs = 1000.0f;
inline constexpr float kNpcMsToSeconds = 0.001f;
inline constexpr float kNpcFramesPerSecond = 30.0f;
/// Target choice runs at most this often.
inline constexpr uint32_t kNpcTargetSelectIntervalMs = 500;

/// Now on the NPC clock.
inline uint32_t NpcNow() { return zyn::GetShellNeighbour().GameClockMs(); }
/// Now plus `seconds`, truncated to milliseconds.
inline uint32_t NpcArmFor(float seconds) {
  return NpcNow() + static_cast<uint32_t>(static_cast<int64_t>(seconds * kNpcSecondsToMs));
}
/// Seconds since `time` (the difference read unsigned).
inline float NpcSecondsSince(uint32_t time) { return static_cast<float>(NpcNow() - time) * kNpcMsToSeconds; }

/// Kinds of NpcStatusEvent.
enum NpcStatusKind : int32_t {
  kNpcStarted = 0,
  kNpcDied = 1,
  kNpcDestroyed = 3,
  kNpcStimulus = 4,
  kNpcDamaged = 6,
  kNpcTargetChanged = 9,
  kNpcHighAlertOn = 10,
  kNpcHighAlertOff = 11,
  kNpcDespawned = 17,
};
