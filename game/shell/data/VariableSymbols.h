#pragma once
// The game's fixed set of variable symbols: one global symbol slot per name that the
// animation, player and NPC code read and write named variables through. Game
// initialisation interns them; interning again (after the symbol names were reloaded)
// moves each slot to the symbol now bearing its name.
//
//   zyn::InternVariableSymbols();
//   const zyn::Symbol& slope = zyn::GetVariableSymbol(zyn::VariableSymbolId::kGroundslopeFrontback);

#include <cstdint>

#include "engine/core/symbols/Symbol.h"

namespace zyn {

/// The slots, in the order of their names.
enum class VariableSymbolId : uint32_t {
  kGroundslopeFrontback = 0, kGroundslopeLeftright, kGravityFrontback, kGravityLeftright, kMeleeMoveActiveId,
  kSeizeActorMeterDelta, kSeizeAttackActiveId, kSeizeMeterNormalized, kSyncAnimHeightAdjusted, kSyncAnimWait,
  kSyncAnimWaitTrans, kSyncAnimWaitRot, kSyncAnimTimeRot, kSyncAnimTimeTrans, kSyncAnimRot, kSyncAnimPos,
  kSyncAnimTime, kCharacterAsAttackerIsAttackerMeleeCollisionOn, kAngleToMeleeTarget, kHasMeleeTarget,
  kAttackobject, kAngleToJumpHelper, kAngleToTarget, kAnimtargetIsusertransform, kAnimtargetPos,
  kAnimtargetRot, kAnimtargetTime, kCombatTargetAcquired, kCoverApproach, kCoverSteppedOut,
  kDistanceToJumpHelper, kDistanceToTarget, kHeroicAttackActive, kPostAttackRunActive, kJumpHorizDist,
  kJumpVertDist, kJumpAngle, kJumpLaunchDist, kJumpTotalTimeInAir, kNpcAcceleration, kNpcAimevadeangle,
  kNpcAimevadehprim, kNpcAiming, kNpcAllyBlockingMe, kNpcAngleToExplosive, kNpcAngleToGoal,
  kNpcAngleToNextCorner, kNpcAngleToTarget, kNpcAngleTargetToMe, kNpcArmordestroyed, kNpcAtCover,
  kNpcAttacking, kNpcBestTargetUnreachable, kNpcCombatActive, kNpcCoverInvalidated, kNpcCoverVariationIndex,
  kNpcCustomNavHelperPreOrientPos, kNpcCustomNavHelperEndPosition, kNpcCustomNavHelperOrientation,
  kNpcCustomNavHelperSegmentPos, kNpcCustomNavHelperStartPosition, kNpcCustomNavHelperTransitionPosition,
  kNpcCustomNavHelperSpeed, kNpcCustomNavHelperAngle, kNpcCustomNavHelperSubtype,
  kNpcCustomNavHelperDistToTransition, kNpcDesiredMoveSpeedPerSecond, kNpcDistanceToGoal, kNpcFiredUpon,
  kNpcFriendInvestigatingNearby, kNpcGathering, kNpcAtgatherpoint, kNpcheadtrackAngletotarget,
  kNpcheadtrackHastarget, kNpcheadtrackTimesincemajoryawchange, kNpcheadtrackVertangletotarget, kNpcHeldobject,
  kNpcHighAlert, kNpcIncombat, kNpcInteractionEnter, kNpcInteractionExit, kNpcInteractionIndex,
  kNpcInvestigating, kNpcInvestigationAnimIndex, kNpcJumpFromLedgeToGroundEndPosition, kNpcJumpHelperIsHosted,
  kNpcLedgeClimbUpOrientation, kNpcLedgeClimbUpPosition, kNpcLedgeClimbDownOrientation,
  kNpcLedgeClimbDownPosition, kNpcEnterCoverOrientation, kNpcUsingMarkupForCoverEnter,
  kNpcUsingMarkupRightSide, kNpcEnterCoverMarkupPos, kNpcMarkupIsBraced, kNpcMeleeLungeEnabled,
  kNpcMeleeLungePos, kNpcMoveblendRight, kNpcMoveblendForward, kNpcMovespeed, kNpcMovespeedPersecond,
  kNpcNavMeshSlope, kNpcOutofammo, kNpcPeekNow, kNpcPinned, kNpcReadyForMobileRangedAttack,
  kNpcReadyForMobileRangedReload, kNpcRangedAttackDirection, kNpcSidewaysVelocity, kNpcStayInShootingPosition,
  kNpcStopFiring, kNpcThreataware, kNpcThreatcharge, kNpcTurnangleInitial, kNpcTurnangle,
  kNpcTurnangleUpcoming, kNpcTurnangleLast, kNpcTurnrate, kNpcTurnrateFiltered, kNpcTurntime,
  kNpcTurntimeUpcoming, kNpcTurntimeSincelast, kNpcDenseprobeTurndirection, kNpcUsingSuppressiveFire,
  kNpcDoImmediateInairStateChange, kNpcUsingorientedmovement, kNpcVerticalAngleToTarget,
  kNpcVerticalAngleToMeleeTarget, kNpcMarkupSegmentPos, kShieldDestroyed, kNpcClientMotionVelocityCmPerSec,
  kNpcClientMotionTurnRateDegPerSec, kNpcMainSlotIsRangedWeapon, kNpcActionMeleeHeroicOrSeize,
  kTurretAimingLimitMax, kTurretAimingLimitMin, kTurretAimingYawMaxspeed, kProjectileCelebrationCooldown,
  kProjectileCelebrationCooldownEndTime, kDualWeaponFireControl, kSuppressInventoryFireHack,
  kPlayerCombatStatusForced, kPlayerCombatArmWeaponForced, kPlayerCoverForced,
  kPlayerCombatStatusNumberAwareEnemies, kPlayerCombatStatusEnemyCount, kPlayerCombatStatusCloseEnemyCount,
  kPlayerCombatStatusOffScreenCloseEnemyCount, kPlayerCombatStatusHasOffScreenThreats,
  kPlayerCombatStatusAmbushEnemyCount, kPlayerCombatStatusBowDestabilizeTimeRemaining,
  kPlayerCombatStatusClosestEnemyDistance, kPlayerCombatStatusCombatRunForced,
  kPlayerCombatStatusApplyCombatRun, kPlayerInjuryInjuredStatusForcedOff, kCoverStanding, kCoverCrouch,
  kCoverCrouchMp, kCoverCornerLean, kForceCoverCrouch, kCoverStandingExploration,
  kPlayerCombatStatusIsInCombat, kPlayerCombatStatusIsInCine, kPlayerDoNotForceAwayItemsAfterIteract,
  kTrappedInRopesnare, kPlayerCameraYawoffsetFromfirstaim, kCombatCameraUseCustomstate, kMpplayerNearOwnBase,
  kMpplayerNearEnemyBase, kIncreasedVulnerabilityToRangedAttacks, kArmorDamageThisFrame, kRadioInProgress,
  kPlayerActivateUiChosenItemOnChange,
  kCount
};

inline constexpr uint32_t kVariableSymbolCount = static_cast<uint32_t>(VariableSymbolId::kCount);

/// The name of each slot, by index.
extern const char* const kVariableSymbolNames[kVariableSymbolCount];

/// Interns every name (adding it when new) and points its slot at that symbol.
void InternVariableSymbols();
/// The symbol of a slot.
const Symbol& GetVariableSymbol(VariableSymbolId id);
/// The symbol of a slot by index; the empty symbol (id 0) for an index outside the set.
const Symbol& GetVariableSymbol(uint32_t index);

}  // namespace zyn
