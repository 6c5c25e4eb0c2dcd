/*
 * Builds two tables at compile time that turn a native kind number into functions: a precondition
 * and a factory for an action, a check for a goal. Small templates produce the factory of each
 * action class and pair it with a test. The registry copies the finished tables, and
 * CreatePlanAction later calls the factories through that copy. Rows are placed by enumerator, so
 * the order of the assignments does not matter.
 */
#include "game/npc/goap/GoapKindTables.h"

#include "game/npc/actions/ActionAttackCharge.h"
#include "game/npc/actions/ActionAttackFlyBy.h"
#include "game/npc/actions/ActionAttackHeroic.h"
#include "game/npc/actions/ActionAttackJump.h"
#include "game/npc/actions/ActionAttackMelee.h"
#include "game/npc/actions/ActionAttackSeize.h"
#include "game/npc/actions/ActionFlee.h"
#include "game/npc/actions/ActionFlight.h"
#include "game/npc/actions/ActionFlyTo.h"
#include "game/npc/actions/ActionFollowWaypoints.h"
#include "game/npc/actions/ActionGoto.h"
#include "game/npc/actions/ActionJoinSquad.h"
#include "game/npc/actions/ActionMoveWithSquad.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/conduct/ActionCallForHelp.h"
#include "game/npc/conduct/ActionCelebrate.h"
#include "game/npc/conduct/ActionDespawn.h"
#include "game/npc/conduct/ActionGuardAlly.h"
#include "game/npc/conduct/ActionIdle.h"
#include "game/npc/conduct/ActionObjectPickup.h"
#include "game/npc/conduct/ActionObjectThrow.h"
#include "game/npc/conduct/ActionPlayInputAction.h"
#include "game/npc/conduct/ActionTaunt.h"
#include "game/npc/goap/GoapActionPreconditions.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/tactics/ActionCover.h"
#include "game/npc/tactics/ActionInvestigate.h"
#include "game/npc/tactics/ActionUseObject.h"

// Leaves the step parameters and the cost untouched, so the base cost stands.
bool zyn::ReturnTrue(GoapAgent&, const GoapActionParams&, GoapActionParams&, float&) { return true; }

namespace GOAP {

namespace {


/// Objects of an action class for the steps of its row.
template <class ActionClass>
Action* Make(GoapPlan& plan, uint8_t step, int32_t actionIndex) {
  // A constructor has no address to store in a table, so each class gets its own instance of this
  // function. The caller receives ownership; CreatePlanAction passes it on to the plan's stack.
  return new ActionClass(plan, step, actionIndex);
}

/// The row of an action class whose test is another's: that test, and the class's objects.
template <class ActionClass>
constexpr ActionKindEntry TestedBy(decltype(ActionKindEntry::precondition) precondition) {
  // The parameter type is taken from the record itself, so a test with another signature does not
  // compile.
  return ActionKindEntry{precondition, &Make<ActionClass>};
}

/// The row of an action class: its own precondition, and objects of the class for its steps.
template <class ActionClass>
constexpr ActionKindEntry EntryOf() {
  // Precondition must be a static member, because a pointer to a non-static one does not convert
  // to the table's function pointer.
  return TestedBy<ActionClass>(&ActionClass::Precondition);
}

/// The row of an action class that never refuses in the native test.
template <class ActionClass>
constexpr ActionKindEntry AlwaysOf() {
  // Stores a real function rather than null, because an empty entry would leave the row to its
  // script.
  return TestedBy<ActionClass>(&zyn::ReturnTrue);
}

// The braces start every row with null pointers, so a kind without an assignment stays empty. An
// enumerator past the last row would stop the build, as the index is evaluated at compile time.
constexpr std::array<ActionKindEntry, kGoapActionKinds> MakeActionKindTable() {
  std::array<ActionKindEntry, kGoapActionKinds> table{};
  // The rows that never refuse in the native test; their classes fill the factories.
  table[kActionIdle] = AlwaysOf<Action_Idle>();
  table[kActionPlayInputAction] = AlwaysOf<Action_PlayInputAction>();
  table[kActionCoverEnter] = AlwaysOf<Action_Cover_Enter>();
  table[kActionCoverExit] = AlwaysOf<Action_Cover_Exit>();
  // From here most rows use the class's own test. A domain row naming 2 gets
  // Action_Goto::Precondition as its test and Make<Action_Goto> as its factory.
  table[kActionGoto] = EntryOf<Action_Goto>();
  table[kActionFollowWaypoints] = EntryOf<Action_FollowWaypoints>();
  table[kActionMoveWithSquad] = EntryOf<Action_MoveWithSquad>();
  table[kActionJoinSquad] = EntryOf<Action_JoinSquad>();
  table[kActionTakeOff] = EntryOf<Action_TakeOff>();
  table[kActionLand] = EntryOf<Action_Land>();
  table[kActionHover] = EntryOf<Action_Hover>();
  table[kActionFlyTo] = EntryOf<Action_FlyTo>();
  table[kActionFlee] = EntryOf<Action_Flee>();
  table[kActionAttackCharge] = EntryOf<Action_Attack_Charge>();
  table[kActionAttackMelee] = EntryOf<Action_Attack_Melee>();
  table[kActionAttackSeize] = EntryOf<Action_Attack_Seize>();
  table[kActionAttackHeroic] = EntryOf<Action_Attack_Heroic>();
  table[kActionAttackFlyBy] = EntryOf<Action_Attack_FlyBy>();
  table[kActionAttackJump] = EntryOf<Action_Attack_Jump>();
  table[kActionCallForHelp] = EntryOf<Action_CallForHelp>();
  table[kActionTaunt] = EntryOf<Action_Taunt>();
  table[kActionCelebrate] = EntryOf<Action_Celebrate>();
  table[kActionDespawn] = EntryOf<Action_Despawn>();
  table[kActionGuardAlly] = EntryOf<Action_GuardAlly>();
  table[kActionObjectPickup] = EntryOf<Action_Object_Pickup>();
  table[kActionObjectThrow] = EntryOf<Action_Object_Throw>();
  table[kActionAttackToss] = EntryOf<Action_Attack_Toss>();
  // Investigation and cover.
  table[kActionInvestigate] = EntryOf<Action_Investigate>();
  table[kActionCoverUse] = EntryOf<Action_Cover_Use>();
  // This row borrows a free function as its test, while its objects are still of its own class.
  table[kActionDefensiveStance] = TestedBy<Action_DefensiveStance>(&IsAwayFromFocusObject);
  // Object and turret use.
  table[kActionUseObject] = EntryOf<Action_UseObject>();
  table[kActionUseTurret] = EntryOf<Action_UseTurret>();
  return table;
}

// Each entry wraps one function pointer, and a null one leaves the goal to its script. The numbers
// are what domains store, so renumbering a goal would silently attach another check to existing
// data.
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
  // A check is more than a question: this one fills the goal's waypoint parameters and can clear
  // the NPC's waypoint set.
  table[kGoalFollowPatrol] = GoalCheck{&FollowPatrol};
  table[kGoalEngageTarget] = GoalCheck{&EngageTarget};
  table[kGoalHoldCover] = GoalCheck{&HoldCover};
  table[kGoalTakeCover] = GoalCheck{&TakeCover};
  table[kGoalGuardSquadmate] = GoalCheck{&GuardSquadmate};
  table[kGoalUseObject] = GoalCheck{&UseObject};
  table[kGoalRangedCover] = GoalCheck{&RangedCover};
  table[kGoalCheckDisturbance] = GoalCheck{&CheckDisturbance};
  // Adds its own conditions and then runs FollowPatrol, so kinds 5 and 23 fill the same
  // parameters.
  table[kGoalFollowPatrolAtStop] = GoalCheck{&FollowPatrolAtStop};
  return table;
}

}  // namespace

// constinit breaks the build if a table builder stops being a constant expression, which keeps the
// registry's copy independent of initialisation order between files. The extern declaration in the
// header gives these const objects external linkage.
constinit const std::array<ActionKindEntry, kGoapActionKinds> ActionKindTable = MakeActionKindTable();
constinit const std::array<GoalCheck, kGoapGoalKinds> GoalCheckTable = MakeGoalCheckTable();

}  // namespace GOAP
