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
/// The flee goal's flag word: bit 1 flees its target while the speed boost is on.
inline constexpr uint32_t kNpcFleeFlagsOffset = 0x3B4;
inline constexpr uint32_t kNpcFleesTargetWhenBoosted = 0x2;
