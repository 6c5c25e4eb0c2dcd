#pragma once
// The words of an NPC record that the close-combat attacks read in place, by their offsets in
// the loaded record: the common attack block at 0x55C (52 bytes) and the attacks' barks.
//
//   const float limit = ReadNpcWord<float>(*npc.npcData, kNpcMaxUnseenTimeOffset);

#include <cstdint>

#include "game/npc/targeting/NpcTargetingData.h"

/// Byte 0x55C of the common attack block: bit 1 lets an NPC attack a protected player (mode 2),
/// bit 2 such an attack needs no recent sight.
inline constexpr uint32_t kNpcCommonAttackFlagsOffset = kNpcAttackRangeOffset;
inline constexpr uint8_t kNpcAttacksProtectedPlayer = 0x2;
inline constexpr uint8_t kNpcProtectedNeedsNoSight = 0x4;
/// Seconds after an attack during which the other attack kinds stay barred.
inline constexpr uint32_t kNpcAttackLockoutOffset = 0x564;
/// Seconds the target may have gone unseen (0 or less: no limit).
inline constexpr uint32_t kNpcMaxUnseenTimeOffset = 0x568;
/// Largest height between an attack point beyond the band and its mesh point.
inline constexpr uint32_t kNpcMaxMeshGapOffset = 0x56C;
/// Largest distance between a retreat stand point and the navigation mesh. The same word is
/// the go-to's back-away distance: one tuning for how far an NPC steps back.
inline constexpr uint32_t kNpcMaxStandPointMeshGapOffset = 0x4E8;
/// Attack radius while the NPC guards with a radius.
inline constexpr uint32_t kNpcGuardAttackRadiusOffset = 0xA28;
/// Bark numbers (voice-table entries; -1 plays nothing).
inline constexpr uint32_t kNpcBarkMoveToAttackRangeOffset = 0xAD8;
inline constexpr uint32_t kNpcBarkAttackUnseenPlayerOffset = 0xAE8;
inline constexpr uint32_t kNpcBarkStrikeInterruptedOffset = 0xAF8;
inline constexpr uint32_t kNpcBarkTargetUnreachableOffset = 0xB18;
inline constexpr uint32_t kNpcBarkAttackPointReservedOffset = 0xB58;
inline constexpr int32_t kNpcNoBark = -1;

/// Up axes farther apart than 45 degrees: the NPC and its target stand on different planes.
inline constexpr float kNpcAttackUpAxesLimit = 0.70710677f;  // cos(0.785398)

class NpcComponent;
namespace zyn {
struct Vector3;
}

/// The elevation (radians) of `point` seen from 100 above `npc`.
float AttackElevation(const zyn::Vector3& npc, const zyn::Vector3& point);

/// The camera rule of a single-player game: with an active player within 5000, some player
/// within 20000 must see the NPC within `viewAngleDegrees` of its camera's view.
bool PlayerCamerasAllow(NpcComponent& npc, float viewAngleDegrees);

/// Plays the bark whose number the record holds at `offset` (nothing for -1, or while the
/// NPC's sound cues are off).
void PlayNpcBark(NpcComponent& npc, uint32_t offset);
