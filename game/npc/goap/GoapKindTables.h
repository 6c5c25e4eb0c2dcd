#pragma once
// The fixed tables behind the native kinds of a planning domain: the action-kind table (32
// rows of precondition and factory, by the number a domain's action names) and the goal check
// table (24 checks, by the number a goal names). The numbering is part of the data: a domain
// that says 2 means Goto. A row whose action class is not built yet stays empty, so the
// planner falls back to the domain's script for it. The registry (GoapKindRegistry.h) starts
// from these tables.
//
//   const GoapActionKind& gotoRow = GOAP::ActionKindTable[GOAP::kActionGoto];

#include <array>
#include <cstdint>

#include "game/npc/goap/GoapKindRegistry.h"

namespace GOAP {

/// Native action kinds (the class created, without its `Action_` prefix).
enum ActionKind : int8_t {
  kActionIdle = 0,
  kActionAttackCharge = 1,
  kActionGoto = 2,
  kActionAttackMelee = 3,
  kActionAttackToss = 4,
  kActionAttackSeize = 5,
  kActionTaunt = 6,
  kActionCelebrate = 7,
  kActionFollowWaypoints = 8,
  kActionMoveWithSquad = 9,
  kActionJoinSquad = 10,
  kActionAttackFlyBy = 11,
  kActionUseObject = 12,
  kActionDespawn = 13,
  kActionTakeOff = 14,
  kActionLand = 15,
  kActionHover = 16,
  kActionFlyTo = 17,
  kActionFlee = 18,
  kActionObjectPickup = 19,
  kActionObjectThrow = 20,
  kActionGuardAlly = 21,
  kActionAttackHeroic = 22,
  kActionCoverUse = 23,
  kActionInvestigate = 24,
  kActionPlayInputAction = 25,
  kActionCoverEnter = 26,
  kActionCoverExit = 27,
  kActionCallForHelp = 28,
  kActionUseTurret = 29,
  kActionAttackJump = 30,
  kActionDefensiveStance = 31,
};

/// Native goal kinds.
enum GoalKind : int8_t {
  kGoalGrounded = 0,
  kGoalEngageTarget = 1,
  kGoalApproachTarget = 2,
  kGoalHostileTarget = 3,
  kGoalRetaliate = 4,
  kGoalFollowPatrol = 5,
  kGoalMoveWithSquad = 6,
  kGoalFollowInstance = 7,
  kGoalDespawn = 8,
  kGoalAirborne = 9,
  kGoalFlee = 10,
  kGoalTakeCover = 11,
  kGoalGuardSquadmate = 12,
  kGoalHoldCover = 13,
  kGoalUseObject = 14,
  kGoalRangedCover = 15,
  kGoalInvestigate = 16,
  kGoalEngageSighted = 17,
  kGoalUseInteraction = 18,
  kGoalCheckDisturbance = 19,
  kGoalDefensiveStance = 20,
  kGoalBoostRequirementMet = 21,
  kGoalSupportInstance = 22,
  kGoalFollowPatrolAtStop = 23,
};

using ActionKindEntry = GoapActionKind;
using GoalCheck = GoapGoalKind;

extern const std::array<ActionKindEntry, kGoapActionKinds> ActionKindTable;
extern const std::array<GoalCheck, kGoapGoalKinds> GoalCheckTable;

}  // namespace GOAP

namespace zyn {
/// The shared test of the rows that never refuse: only the action's declared world-state
/// preconditions apply.
bool ReturnTrue(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);
}  // namespace zyn
