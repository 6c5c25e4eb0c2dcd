// The idle, input-action, guard-ally and despawn actions: the idle request and its refusals,
// the relaxed-goal end, an input action without id, its request's status, two guards for one
// ally, the guard point's distances, the despawn's exit search without exits and in place,
// and a despawn without a camera.
#include <gtest/gtest.h>

#include "game/npc/conduct/ActionDespawn.h"
#include "game/npc/conduct/ActionGuardAlly.h"
#include "game/npc/conduct/ActionIdle.h"
#include "game/npc/conduct/ActionPlayInputAction.h"
#include "game/npc/goap/GoapDefinition.h"
#include "tests/game/npc/conduct/ConductFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

// Adds nothing to ConductTest beyond a suite name, so a test sets the distances, flags and
// requests it depends on itself. The tests mostly call Start and Update by hand, and use
// action.reset() where the effects of an action's end are to be seen.
class StandingActionsTest : public ConductTest {};

TEST_F(StandingActionsTest, AnIdleNpcPlaysItsIdleRequestAndGivesUpAfterThreeRefusals) {
  Action_Idle& idle = Begin<Action_Idle>();
  ASSERT_EQ(idle.Start(), kConductRunning);
  EXPECT_TRUE(npc->keepIdleTime) << "idling";
  EXPECT_TRUE(npc->locomotion.groundFollow);
  EXPECT_EQ(idle.Update(0.033f), kConductRunning);
  EXPECT_EQ(strikes.requests, (std::vector<int32_t>{Action_Idle::kIdleRequest}));
  EXPECT_NE(idle.IdleState() & Action_Idle::kRequestPending, 0);
  // The idle request is repeated for as long as it completes: the Update that sees the completion
  // sends the next one, with no count to reach.
  strikes.record.status = NpcRequestSlot::kCompleted;
  EXPECT_EQ(idle.Update(0.033f), kConductRunning) << "a completed request is played again";
  EXPECT_EQ(strikes.requests.size(), 2u);
  strikes.record.status = NpcRequestSlot::kAborted;
  // The request's own status is passed through as the result, so callers can get values other than
  // the conduct constants.
  EXPECT_EQ(idle.Update(0.033f), NpcRequestSlot::kAborted) << "an aborted request ends it with its status";

  Action_Idle& refused = Begin<Action_Idle>();
  ASSERT_EQ(refused.Start(), kConductRunning);
  // Refusals are tolerated twice in a row; the third fails the action, as with the performances.
  strikes.refuseRequests = 3;
  EXPECT_EQ(refused.Update(0.033f), kConductRunning);
  EXPECT_EQ(refused.Update(0.033f), kConductRunning);
  EXPECT_EQ(refused.Update(0.033f), kConductFailed);
  action.reset();
  EXPECT_FALSE(npc->keepIdleTime) << "the end clears the idle flag";
}

TEST_F(StandingActionsTest, AnIdleNpcUnderTheRelaxedGoalEndsItsIdlingOnlyWhereItsDefinitionSaysSo) {
  // Goals and definition are locals that the fixture's agent points to, so they must stay alive
  // until the agent is detached at the end.
  GoapGoalRow goals[1];
  goals[0].nativeKind = GOAP::kGoalBoostRequirementMet;
  GoapAgentDefinition definition;
  definition.goalCount = 1;
  definition.goals = goals;
  agent->SetDefinition(0, &definition);
  struct Case {
    const char* what;
    uint32_t flags;
    bool boosted;
    int32_t status;
  };
  // Idling ends only when the definition asks for a boost and the NPC has none. Taking away either
  // condition, as the second and third rows do, keeps it running.
  const Case cases[] = {
      {"the definition ends idling there", NpcData::kBoostRequired, false, kConductDone},
      {"the definition does not", 0, false, kConductRunning},
      {"boosted, it goes on", NpcData::kBoostRequired, true, kConductRunning},
  };
  for (const Case& c : cases) {
    Data().boostFlags = c.flags;
    npc->commands.speedBoost = c.boosted;
    Action_Idle& idle = Begin<Action_Idle>();
    ASSERT_EQ(idle.Start(), kConductRunning) << c.what;
    EXPECT_EQ(idle.Update(0.033f), c.status) << c.what;
  }
  // The agent outlives this function, so it must let go of the local definition before returning.
  agent->SetDefinition(0, nullptr);
}

TEST_F(StandingActionsTest, AnInputActionWithoutIdAndFacingFinishesInStartAndOtherwiseEndsWithItsRequest) {
  GOAP::InputActionArguments& input = GOAP::InputActionArgumentsOf(params);
  // Default arguments have neither an id nor a facing, so there is nothing to wait for: Start
  // reports done and no request goes out.
  input = GOAP::InputActionArguments{};
  EXPECT_EQ(Begin<Action_PlayInputAction>().Start(), kConductDone);
  EXPECT_TRUE(strikes.requests.empty());

  input.actionId = 55;
  Action_PlayInputAction& play = Begin<Action_PlayInputAction>();
  ASSERT_EQ(play.Start(), kConductRunning);
  EXPECT_EQ(play.Update(0.033f), kConductRunning);
  EXPECT_EQ(strikes.requests, (std::vector<int32_t>{55}));
  // The request has not ended yet, so the action keeps waiting; its status alone decides when it
  // finishes.
  EXPECT_EQ(play.Update(0.033f), kConductRunning);
  strikes.record.status = NpcRequestSlot::kCompleted;
  EXPECT_EQ(play.Update(0.033f), kConductDone);

  Action_PlayInputAction& refused = Begin<Action_PlayInputAction>();
  ASSERT_EQ(refused.Start(), kConductRunning);
  // A single refusal ends this action, unlike idling, which bears two.
  strikes.refuseRequests = 1;
  EXPECT_EQ(refused.Update(0.033f), NpcRequestSlot::kFailed) << "a refusal ends it with the refusal's status";
  EXPECT_EQ(refused.RequestFailures(), 1);
}

TEST_F(StandingActionsTest, AnAllyHasOneGuardAtATime) {
  NpcComponent* ally = world.Spawn(30, {100.0f, 0.0f, 0.0f, 0.0f});
  NpcComponent* second = world.Spawn(31, {0.0f, 100.0f, 0.0f, 0.0f});
  ASSERT_NE(ally, nullptr);
  ASSERT_NE(second, nullptr);
  Data().guardAllyDistance = 500.0f;
  GOAP::GuardArguments& guard = GOAP::GuardArgumentsOf(params);
  guard.threat = subject->handle;
  guard.ally = ally->instance->handle;
  Action_GuardAlly& first = Begin<Action_GuardAlly>();
  ASSERT_EQ(first.Start(), kConductRunning);
  EXPECT_TRUE(ally->guarded);
  EXPECT_EQ(npc->GetAttackTarget(), subject);

  // The fixture holds one action for one NPC, so the second guard needs a controller, agent and
  // plan of its own. The plan takes the same params and so names the same ally and threat.
  AiControllerComponent otherController;
  otherController.npc = second;
  auto otherAgent = GoapAgent::Create(0.0f);
  otherAgent->SetOwner(&otherController);
  GoapPlan otherPlan;
  GoapPlanStep step;
  otherPlan.Init(otherAgent.get(), 0, params, 1.0f, 1, &step);
  {
    // The inner block destroys the refused guard at once. The ally must stay guarded after that,
    // since the flag belongs to the first guard and its end alone may clear it.
    Action_GuardAlly late(otherPlan, 0, 0);
    EXPECT_EQ(late.Start(), kConductFailed) << "the second guard's check fails while the first guards";
  }
  EXPECT_TRUE(ally->guarded) << "the refused guard does not free the ally";
  action.reset();
  EXPECT_FALSE(ally->guarded);
  EXPECT_EQ(npc->GetAttackTarget(), nullptr);
  Action_GuardAlly now(otherPlan, 0, 0);
  EXPECT_EQ(now.Start(), kConductRunning) << "once free, the ally may be guarded again";
}

TEST_F(StandingActionsTest, AGuardAtItsPointFacesTheThreatAndPlaysItsRequestAndFollowsAMovingPoint) {
  NpcComponent* ally = world.Spawn(30, {0.0f, 300.0f, 0.0f, 0.0f});
  ASSERT_NE(ally, nullptr);
  // The guard point lies this far from the ally toward the threat. From (0, 300) toward a threat
  // at (0, -200) that gives (0, 0), so the NPC is in place without moving.
  Data().guardAllyDistance = 300.0f;
  Data().guardThreatMin = 100.0f;
  Data().guardThreatMax = 2000.0f;
  Data().guardRequest = 91;
  GOAP::GuardArguments& guard = GOAP::GuardArgumentsOf(params);
  guard.threat = subject->handle;  // 500 south of the ally: the guard point is where the NPC stands
  guard.ally = ally->instance->handle;
  Action_GuardAlly& guarding = Begin<Action_GuardAlly>();
  ASSERT_EQ(guarding.Start(), kConductRunning);
  EXPECT_EQ(guarding.Update(0.033f), kConductRunning);
  EXPECT_FALSE(guarding.Moving());
  EXPECT_EQ(strikes.requests, (std::vector<int32_t>{91})) << "facing the threat, it plays its request";

  // The point is worked out again on Update, not fixed at Start: 300 from (0, 300) toward +x gives
  // (300, 300), and the guard starts to move.
  subject->position = {600.0f, 300.0f, 0.0f, 0.0f};  // the point moves 300 east of the ally
  EXPECT_EQ(guarding.Update(0.033f), kConductRunning);
  EXPECT_TRUE(guarding.Moving());
  EXPECT_FLOAT_EQ(guarding.MoveTarget().x, 300.0f);
  EXPECT_FLOAT_EQ(guarding.MoveTarget().y, 300.0f);

  // The minimum of 100 is also checked while guarding, so a threat that closes in ends the action.
  subject->position = {0.0f, 350.0f, 0.0f, 0.0f};  // 50 from the ally: too near to guard against
  EXPECT_EQ(guarding.Update(0.033f), kConductFailed);
}

TEST_F(StandingActionsTest, TheGuardPointLiesTheGuardDistanceTowardTheThreatWithinTheThreatBand) {
  Data().guardAllyDistance = 150.0f;
  Data().guardThreatMin = 100.0f;
  Data().guardThreatMax = 1000.0f;
  const zyn::Vector3 ally = {0.0f, 0.0f, 0.0f, 0.0f};
  struct Case {
    float threatX;
    bool found;
  };
  // The lower edge is inclusive: 100 is accepted and 99 is not. The point stays 150 from the ally
  // even for the threat at 100, so it is not shortened to the threat's distance.
  for (const Case c : {Case{400.0f, true}, Case{99.0f, false}, Case{1001.0f, false}, Case{100.0f, true}}) {
    zyn::Vector3 at = {};
    EXPECT_EQ(GuardPosition(Data(), ally, {c.threatX, 0.0f, 0.0f, 0.0f}, &at), c.found) << c.threatX;
    if (c.found) {
      EXPECT_FLOAT_EQ(at.x, 150.0f) << c.threatX;
    }
  }
}

TEST_F(StandingActionsTest, WithoutAnExitTheDespawnWalksNowhereAndWithoutACameraItFails) {
  // Finding no exit does not fail the precondition. It marks the exit invalid and asks for a fixed
  // move to the NPC's own position, which is already reached.
  ASSERT_TRUE(Precondition(GOAP::kActionDespawn));
  const GOAP::ExitArguments& exit = GOAP::ExitArgumentsOf(params);
  EXPECT_EQ(exit.exitValid, 0);
  const Move& move = GOAP::MoveRequirementOf(scratch.childParams[0]);
  EXPECT_TRUE(move.Has(Move::kFixedPosition));
  EXPECT_FLOAT_EQ(move.position.x, 0.0f) << "to where it stands";
  EXPECT_FLOAT_EQ(move.maxDistance, Action_Despawn::kExitBand);
  EXPECT_FLOAT_EQ(move.giveUpDistance, Action_Despawn::kExitGiveUpDistance);
  EXPECT_TRUE(move.Has2(Move::kRun));
  EXPECT_FALSE(move.Has2(Move::kSightAtEnd));

  Action_Despawn& despawn = Begin<Action_Despawn>();
  ASSERT_EQ(despawn.Start(), kConductRunning);
  EXPECT_EQ(npc->commands.speedOverride, NpcCommandState::kOverrideRun) << "it leaves at a run";
  EXPECT_EQ(despawn.Update(0.033f), kConductFailed) << "no camera";
  // The run override lasts as long as the action does: the failed Update does not finish the
  // cleanup that this test looks for, the end does.
  action.reset();
  EXPECT_EQ(npc->commands.speedOverride, 0) << "its end puts its speed back";
}

TEST_F(StandingActionsTest, AnNpcLeavingInPlaceWaitsUntilItMayVanishUnseen) {
  npc->despawnRequested = true;
  npc->despawnWaits = true;
  EXPECT_EQ(npc->IsDespawnable(), false);
  EXPECT_FALSE(Precondition(GOAP::kActionDespawn)) << "not while it may be seen";
  Action_Despawn& despawn = Begin<Action_Despawn>();
  // Start does not repeat the precondition, so the action can run here although the planner would
  // not have chosen it.
  ASSERT_EQ(despawn.Start(), kConductRunning);
  EXPECT_EQ(despawn.UpdateMotion(0.033f, 0), kConductRunning);
  EXPECT_EQ(despawn.Update(0.033f), kConductFailed);
  // A failed Update must not leave the action reporting that its NPC has gone.
  EXPECT_FALSE(despawn.Despawned());
}

}  // namespace
}  // namespace test
