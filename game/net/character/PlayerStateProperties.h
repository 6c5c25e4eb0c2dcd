#pragma once
// The boolean properties of a player's state controls that the replicated player's calls and
// the session queries read, by their ids in the state-control definitions.

#include <cstdint>

namespace zyn {

/// Primary: she is downed and may be revived (melee tests, revive, spawn on a friend).
inline constexpr int16_t kPropertyDowned = 669;
/// Primary: the co-operative flag (every team player shows it when the team has won through).
inline constexpr int16_t kPropertyCoopFlagged = 670;
/// Primary: she waits in the respawn state.
inline constexpr int16_t kPropertyRespawnState = 672;
/// Primary, and when false secondary: a finisher on her melee target is allowed.
inline constexpr int16_t kPropertyFinisherAllowed = 676;
/// Primary: she may be hit in melee.
inline constexpr int16_t kPropertyMeleeHittable = 678;
/// Primary: she may not be spawned on.
inline constexpr int16_t kPropertyNoSpawnOn = 486;
/// Secondary: she may attack in melee from the front.
inline constexpr int16_t kPropertyFrontMeleeReady = 425;
/// Primary: her rear is guarded (the wider rear angle counts).
inline constexpr int16_t kPropertyRearGuarded = 431;

/// The character tuning floats of the melee tests, by index of the object data's floats.
inline constexpr uint32_t kTuningRearAngle = 327;
inline constexpr uint32_t kTuningGuardedRearAngle = 328;
inline constexpr uint32_t kTuningBehindRange = 329;
inline constexpr uint32_t kTuningPounceFacing = 330;
inline constexpr uint32_t kTuningBehindFacing = 331;
inline constexpr uint32_t kTuningFrontFacing = 332;
inline constexpr uint32_t kTuningFrontRange = 333;
inline constexpr uint32_t kTuningEyeHeight = 334;

/// The state (group, number) of a pounce from above.
inline constexpr int16_t kPounceStateGroup = 71;
inline constexpr int32_t kPounceState = 610;

}  // namespace zyn
