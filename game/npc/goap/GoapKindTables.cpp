#include "game/npc/goap/GoapKindTables.h"

#include "game/npc/actions/ActionAttackCharge.h"
#include "game/npc/actions/ActionAttackFlyBy.h"
#include "game/npc/actions/ActionAttackHeroic.h"
#include "game/npc/actions/ActionAttackJump.h"
#include "game/npc/actions/ActionAttackMelee.h"
#include "game/npc/actions/ActionAttackSeize.h"
#include "game/npc/actions/ActionFlight.h"
#include "game/npc/actions/ActionFlyTo.h"
#include "game/npc/actions/ActionFollowWaypoints.h"
#include "game/npc/actions/ActionGoto.h"
#include "game/npc/goap/GoapActionPreconditions.h"
#include "game/npc/goap/GoapGoalChecks.h"

bool zyn::ReturnTrue(GoapAgent&, const GoapActionParams&, GoapActionParams&, float&) { return true; }

namespace GOAP {

namespace {

constexpr ActionKindEntry Always() { return ActionKindEntry{&zyn::ReturnTrue, nullptr}; }

constexpr std::array<ActionKindEntry, kGoapActionKinds> MakeActionKindTable() {
  std::array<ActionKindEntry, kGoapActionKinds> table{};
  // The rows that never refuse in the native test; their classes fill the factories.
  table[kActionIdle] = Always();
  table[kActionPlayInputAction] = Always();
  table[kActionCoverEnter] = Always();
  table[kActionCoverExit] = Always();
  table[kActionGoto] = ActionKindEntry{&Action_Goto::Precondition, &Action_Goto::Create};
  table[kActionFollowWaypoints] = ActionKindEntry{&Action_FollowWaypoints::Precondition, &Action_FollowWaypoints::Create};
  table[kActionTakeOff] = ActionKindEntry{&Action_TakeOff::Precondition, &Action_TakeOff::Create};
  table[kActionLand] = ActionKindEntry{&Action_Land::Precondition, &Action_Land::Create};
  table[kActionHover] = ActionKindEntry{&Action_Hover::Precondition, &Action_Hover::Create};
  table[kActionFlyTo] = ActionKindEntry{&Action_FlyTo::Precondition, &Action_FlyTo::Create};
  table[kActionAttackCharge] = ActionKindEntry{&Action_Attack_Charge::Precondition, &Action_Attack_Charge::Create};
  table[kActionAttackMelee] = ActionKindEntry{&Action_Attack_Melee::Precondition, &Action_Attack_Melee::Create};
  table[kActionAttackSeize] = ActionKindEntry{&Action_Attack_Seize::Precondition, &Action_Attack_Seize::Create};
  table[kActionAttackHeroic] = ActionKindEntry{&Action_Attack_Heroic::Precondition, &Action_Attack_Heroic::Create};
  table[kActionAttackFlyBy] = ActionKindEntry{&Action_Attack_FlyBy::Precondition, &Action_Attack_FlyBy::Create};
  table[kActionAttackJump] = ActionKindEntry{&Action_Attack_Jump::Precondition, &Action_Attack_Jump::Create};
  // The planner side's own tests; their classes are not built yet, so their steps run as
  // plain scripted actions.
  table[kActionGuardAlly] = ActionKindEntry{&GuardAllyPrecondition, nullptr};
  table[kActionCallForHelp] = ActionKindEntry{&CallForHelpPrecondition, nullptr};
  table[kActionDefensiveStance] = ActionKindEntry{&IsAwayFromFocusObject, nullptr};
  return table;
}

constexpr std::array<GoalCheck, kGoapGoalKinds> MakeGoalCheckTable() {
  std::array<GoalCheck, kGoapGoalKinds> table{};
  table[kGoalGrounded] = GoalCheck{&Grounded};
  table[kGoalApproachTarget] = GoalCheck{&ApproachTarget};
  table[kGoalHostileTarget] = GoalCheck{&HostileTarget};
  table[kGoalAirborne] = GoalCheck{&Airborne};
  table[kGoalDefensiveStance] = GoalCheck{&DefensiveStanceGoal};
  table[kGoalBoostRequirementMet] = GoalCheck{&BoostRequirementMet};
  table[kGoalRetaliate] = GoalCheck{&Retaliate};
  table[kGoalMoveWithSquad] = GoalCheck{&MoveWithSquad};
  table[kGoalFollowInstance] = GoalCheck{&FollowInstance};
  table[kGoalDespawn] = GoalCheck{&Despawn};
  table[kGoalFlee] = GoalCheck{&Flee};
  table[kGoalInvestigate] = GoalCheck{&Investigate};
  table[kGoalEngageSighted] = GoalCheck{&EngageSighted};
  table[kGoalUseInteraction] = GoalCheck{&UseInteraction};
  table[kGoalSupportInstance] = GoalCheck{&SupportInstance};
  table[kGoalFollowPatrol] = GoalCheck{&FollowPatrol};
  table[kGoalEngageTarget] = GoalCheck{&EngageTarget};
  table[kGoalHoldCover] = GoalCheck{&HoldCover};
  table[kGoalTakeCover] = GoalCheck{&TakeCover};
  table[kGoalGuardSquadmate] = GoalCheck{&GuardSquadmate};
  table[kGoalUseObject] = GoalCheck{&UseObject};
  table[kGoalRangedCover] = GoalCheck{&RangedCover};
  table[kGoalCheckDisturbance] = GoalCheck{&CheckDisturbance};
  table[kGoalFollowPatrolAtStop] = GoalCheck{&FollowPatrolAtStop};
  return table;
}

}  // namespace

constinit const std::array<ActionKindEntry, kGoapActionKinds> ActionKindTable = MakeActionKindTable();
constinit const std::array<GoalCheck, kGoapGoalKinds> GoalCheckTable = MakeGoalCheckTable();

}  // namespace GOAP
