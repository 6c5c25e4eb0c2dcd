#pragma once
// The ranged attack's names for the bits of its kind's flag words, the instance variables it
// shares with the animation graph, and the small rules its parts share: fire mode, a marked
// cover point, a random duration from a pair of bounds, and its events to the NPC.
//
//   if (RangedFireMode(data) && (data.flagWord & kRangedSuppressiveFire) != 0) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcData.h"

class NpcComponent;
namespace zyn {
class Instance;
struct CoverPoint;
}  // namespace zyn

// Bits of the ranged flags (`NpcData::flagWord`).
inline constexpr uint32_t kRangedDisabled = 1u << 0;
inline constexpr uint32_t kRangedNeedsSquadSlot = 1u << 2;
inline constexpr uint32_t kRangedFlyerOnFoot = 1u << 3;  ///< a free flyer's approach is flown, with no arrival action
inline constexpr uint32_t kRangedSkipConductor = 1u << 4;
inline constexpr uint32_t kRangedRepositionWhileShooting = 1u << 5;
inline constexpr uint32_t kRangedRepositionInCoverCheck = 1u << 6;
inline constexpr uint32_t kRangedGrenades = 1u << 7;
/// Bit 7 read by the precondition: while the NPC guards a cover point, a missing line of fire
/// does not refuse the attack.
inline constexpr uint32_t kRangedNoLineNeededInCoverCheck = 1u << 7;
inline constexpr uint32_t kRangedNoGrenadeAtWeakTarget = 1u << 9;
inline constexpr uint32_t kRangedNoCoverSearch = 1u << 10;
inline constexpr uint32_t kRangedNeverReloads = 1u << 11;
inline constexpr uint32_t kRangedHolsterForSetTwo = 1u << 12;  ///< also: lines are tested with a lob
inline constexpr uint32_t kRangedEquipSet = 1u << 13;
inline constexpr uint32_t kRangedDropHeld = 1u << 14;
inline constexpr uint32_t kRangedFiresOnTheMove = 1u << 15;
inline constexpr uint32_t kRangedCoverOnlyAtThreat = 1u << 16;
inline constexpr uint32_t kRangedRepositionOnlyAtThreat = 1u << 17;
inline constexpr uint32_t kRangedMinRangeInCover = 1u << 18;
inline constexpr uint32_t kRangedKeepFacingAfterBurst = 1u << 19;
inline constexpr uint32_t kRangedIgnoresAllies = 1u << 20;
inline constexpr uint32_t kRangedOnlyUnreachable = 1u << 21;
inline constexpr uint32_t kRangedNearTargetFailsBurst = 1u << 22;
inline constexpr uint32_t kRangedSuppressiveFire = 1u << 23;
inline constexpr uint32_t kRangedKeepStance = 1u << 25;
inline constexpr uint32_t kRangedFlankPoints = 1u << 26;
inline constexpr uint32_t kRangedSuppressionEndsAttack = 1u << 28;
inline constexpr uint32_t kRangedTurnWhileRequest = 1u << 30;
inline constexpr uint32_t kRangedIgnoreNearest = 1u << 31;
// Bits of `NpcData::rangedFlags2`.
inline constexpr uint32_t kRanged2DropOnFailure = 1u << 0;
inline constexpr uint32_t kRanged2RemoveWeaponOnFailure = 1u << 1;
inline constexpr uint32_t kRanged2BurstClaimsBlast = 1u << 2;
inline constexpr uint32_t kRanged2GrenadeClaimsBlast = 1u << 3;
inline constexpr uint32_t kRanged2ReadyNoticeFirst = 1u << 4;
inline constexpr uint32_t kRanged2NoRepositionAtUnmarked = 1u << 5;
inline constexpr uint32_t kRanged2CrouchStopsBurst = 1u << 7;
// Bits of the weapon flags (`NpcData::flags`).
inline constexpr uint32_t kWeaponsFixed = 1u << 3;
inline constexpr uint32_t kWeaponsToHolster = 1u << 4;  ///< a replaced weapon goes to the holster slot, not the ground
inline constexpr uint32_t kGrenadesAtProtectedPlayer = 1u << 8;

/// The state-control entry that says the NPC may act now.
inline constexpr int16_t kMayActProperty = 259;
/// The turn source of the attack's turns towards its target.
inline constexpr uint32_t kRangedTurnSource = 5;
/// The weapon set of grenades (and of a held-weapon swap).
inline constexpr int32_t kGrenadeWeaponSet = 2;
/// The distance of the first firing stance where the kind has no stance table.
inline constexpr float kNoStanceDistance = 150.0f;

// The instance variables of the NPC that the attack writes and reads.
inline constexpr const char* kPeekNowVariable = "npc_peek_now";
inline constexpr const char* kAimingVariable = "npc_aiming";
inline constexpr const char* kSuppressiveFireVariable = "npc_using_suppressive_fire";
inline constexpr const char* kStayInPositionVariable = "npc_stay_in_shooting_position";
inline constexpr const char* kPinnedVariable = "npc_pinned";
inline constexpr const char* kVariationIndexVariable = "npc_cover_variation_index";
inline constexpr const char* kStanceVariable = "npc_ranged_attack_direction";
inline constexpr const char* kReadyForMobileAttackVariable = "npc_ready_for_mobile_ranged_attack";
inline constexpr const char* kReadyForMobileReloadVariable = "npc_ready_for_mobile_ranged_reload";
inline constexpr const char* kStopFiringVariable = "npc_stop_firing";

inline bool RangedFireMode(const NpcData& data) { return (data.flagWord & NpcData::kRangedFireMode) != 0; }
/// Both bits 6 and 2 of the descriptor's flags; a point without a descriptor is unmarked.
bool IsMarkedCover(const zyn::CoverPoint& cover);
/// Seconds in [lo, hi] (`lo` when the bounds give no room).
float RandomSecondsIn(float lo, float hi);
/// Seconds below (hi - lo), plus lo: the form of the pinned, interval and grenade draws.
float RandomSecondsAbove(float lo, float hi);
/// The length of the first stance entry's first offset.
float FirstStanceDistance(const NpcFiringStance& first);
/// Sends an action-graph event to the NPC's instance; with `about` its intro id as the
/// integer argument.
/// Turns the NPC towards `point` for one frame at its mover's turn rate (half a turn a second
/// without one); true once it faces the point within `tolerance` radians (a degree at least).
bool TurnNpcTowards(NpcComponent& npc, const zyn::Vector3& point, float dt, float tolerance);
void SendRangedEvent(NpcComponent& npc, const char* name, const zyn::Instance* about);
/// The same with `value` as the integer argument.
void SendRangedCount(NpcComponent& npc, const char* name, int32_t value);
