#pragma once
// The words of an NPC record that the goal checks read in place, by their offsets in the
// loaded record (they lie in stretches NpcData leaves unnamed).
//
//   const float memory = ReadNpcWord<float>(*npc.npcData, kNpcRetaliateMemoryOffset);

#include <cstdint>

/// The retaliation goal: its flag word (bit 1: only a direct hit counts), its distance band
/// and how long (seconds) an attacker is remembered.
inline constexpr uint32_t kNpcRetaliateFlagsOffset = 0x344;
inline constexpr uint32_t kNpcRetaliateDirectOnly = 0x2;
inline constexpr uint32_t kNpcRetaliateMinOffset = 0x348;
inline constexpr uint32_t kNpcRetaliateMaxOffset = 0x34C;
inline constexpr uint32_t kNpcRetaliateMemoryOffset = 0x358;
/// The investigation: its flag word (bit 0 investigates at all, bit 3 falls back on a hostile
/// it knows), its radius, and the conductor slot types (i8, -1 none) of an unreacted and a
/// reacted stimulus.
inline constexpr uint32_t kNpcInvestigationFlagsOffset = 0x2CC;
inline constexpr uint32_t kNpcInvestigates = 0x1;
inline constexpr uint32_t kNpcInvestigatesKnownHostile = 0x8;
inline constexpr uint32_t kNpcInvestigationRadiusOffset = 0x2D4;
inline constexpr uint32_t kNpcInvestigationSlotOffset = 0x30C;
inline constexpr uint32_t kNpcReactedInvestigationSlotOffset = 0x30D;
/// The engage goal: the least health (i32; not positive: any) an NPC engages with.
inline constexpr uint32_t kNpcEngageMinHealthOffset = 0x560;
/// The take-cover goal: how near (float) to the approach of the cover it stands in an NPC
/// counts as there already.
inline constexpr uint32_t kNpcCoverThereOffset = 0xA28;
/// The disturbance check: its distance band (floats) and how far (float) the NPC steps towards
/// the disturbance.
inline constexpr uint32_t kNpcDisturbanceMinOffset = 0x398;
inline constexpr uint32_t kNpcDisturbanceMaxOffset = 0x39C;
inline constexpr uint32_t kNpcDisturbanceStepOffset = 0x3A0;
/// The use-object goal: whether (u32, non-zero) the NPC walks to usable markups, and how far
/// (float) it looks for one.
inline constexpr uint32_t kNpcUsesMarkupsOffset = 0xA3C;
inline constexpr uint32_t kNpcUseMarkupRadiusOffset = 0xA40;
/// The ranged-cover goal: its flag word (bit 0 on, bit 1 not while carrying a shield, bit 3
/// stay while suppressed), the least threat distance, the stay's bounds (seconds) and the
/// exposure gate (degrees).
inline constexpr uint32_t kNpcRangedCoverFlagsOffset = 0xA88;
inline constexpr uint32_t kNpcRangedCoverOn = 0x1;
inline constexpr uint32_t kNpcRangedCoverNoShield = 0x2;
inline constexpr uint32_t kNpcRangedCoverStaysSuppressed = 0x8;
inline constexpr uint32_t kNpcRangedCoverThreatDistanceOffset = 0xAA0;
inline constexpr uint32_t kNpcRangedCoverMinTimeOffset = 0xAA8;
inline constexpr uint32_t kNpcRangedCoverMaxTimeOffset = 0xAAC;
inline constexpr uint32_t kNpcRangedCoverExposureOffset = 0xAD0;
/// The ranged-cover search: how far beyond the reference the threat may stand, the inner
/// distance kept once the NPC has settled in, the angle (degrees) about the threat direction
/// and the score's yaw weight and random factor (floats).
inline constexpr uint32_t kNpcRangedCoverFurtherOffset = 0xAA4;
inline constexpr uint32_t kNpcRangedCoverInnerOffset = 0xAB4;
inline constexpr uint32_t kNpcRangedCoverAngleOffset = 0xAB8;
inline constexpr uint32_t kNpcRangedCoverYawWeightOffset = 0xABC;
inline constexpr uint32_t kNpcRangedCoverRandomOffset = 0xAC0;
