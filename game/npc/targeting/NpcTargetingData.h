#pragma once
// The words of an NPC record that target scoring and aiming read in place, by their offsets
// in the loaded record (they lie in stretches NpcData leaves unnamed), and the attack-range
// record at 0x55C.
//
//   const float lead = ReadNpcWord<float>(*npc.npcData, kNpcLeadSecondsOffset);

#include <cstdint>
#include <cstring>

#include "game/npc/NpcData.h"

/// Bit of NpcData::targetFlags: targets are scored by distance (else by the damage they dealt).
inline constexpr uint32_t kNpcDistanceScoring = 0x1;

/// Seconds of a moving target's velocity its lead point runs ahead.
inline constexpr uint32_t kNpcLeadSecondsOffset = 0x48;
/// Within [near, far) of distance, a target whose damage exceeds the threshold (int32) has
/// that damage taken off its distance score.
inline constexpr uint32_t kNpcDamageWindowNearOffset = 0x5C;
inline constexpr uint32_t kNpcDamageWindowFarOffset = 0x60;
inline constexpr uint32_t kNpcDamageThresholdOffset = 0x64;
/// The attack-range record (52 bytes): its flag word, the least health fraction at +4, the
/// range at +20 and the extra range just after a shot at +24.
inline constexpr uint32_t kNpcAttackRangeOffset = 0x55C;
inline constexpr uint32_t kNpcAttackFlagsOffset = kNpcAttackRangeOffset;
inline constexpr uint32_t kNpcHealthFloorOffset = kNpcAttackRangeOffset + 4;
inline constexpr uint32_t kNpcAttackRangeValueOffset = kNpcAttackRangeOffset + 20;
inline constexpr uint32_t kNpcAttackExtraRangeOffset = kNpcAttackRangeOffset + 24;
/// Bit of the attack-range flags: ranged attacks reach a hanging player.
inline constexpr uint32_t kNpcRangedOnHanging = 0x2;
/// How near an object must be for a squad member to ask to use it: while the squad has a
/// target, and otherwise.
inline constexpr uint32_t kNpcUseRangeEngagedOffset = 0x508;
inline constexpr uint32_t kNpcUseRangeOffset = 0x50C;
/// A player target's score is multiplied by this (1: unchanged).
inline constexpr uint32_t kNpcPlayerScoreFactorOffset = 0x584;
/// Bit 5 of this word lets attack kind 7 read the finisher property of a weakened player.
inline constexpr uint32_t kNpcAttackKindFlagsOffset = 0x754;
inline constexpr uint32_t kNpcFinisherGate = 0x20;
/// The share of her maximum health at or below which a player counts as weakened.
inline constexpr uint32_t kNpcWeakenedShareOffset = 0x7C4;

/// A mounted shot's minimum range: plain, with the long-range flag (bit 1), and with bit 18
/// too; its pitch limit in degrees.
inline constexpr uint32_t kNpcMountMinimumRangeOffset = 0x9E0;
inline constexpr uint32_t kNpcLongMinimumRangeOffset = 0x838;
inline constexpr uint32_t kNpcMountAlternativeRangeOffset = 0xAA0;
inline constexpr uint32_t kNpcMountPitchLimitOffset = 0x814;
/// Seconds the same object use is barred after its last use, and after arriving too far from it
/// (0 or less: none); words inside the span of the death drop record, read on their own.
inline constexpr uint32_t kNpcUseDoneBarOffset = 0x41C;
inline constexpr uint32_t kNpcUseTooFarBarOffset = 0x420;

/// A target faster than this (units per second, horizontally) is led and grows an approach range.
inline constexpr float kNpcMovingTargetSpeed = 25.0f;

/// The word of type T at `offset` of the loaded record.
template <typename T>
T ReadNpcWord(const NpcData& data, uint32_t offset) {
  static_assert(sizeof(T) == 4);
  T value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&data) + offset, sizeof value);
  return value;
}
