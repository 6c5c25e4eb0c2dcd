// What an NPC asks of its controller's agent: the agent, native goals masked and unmasked,
// plans ended for an ambush-breaking step, ambush mode, waypoint sets and the reset onto the
// instance.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcCombatAnswers.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/controller/GoapDomainRegistry.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapSettings.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/threat/NpcPlanning.h"
#include "game/player/combat/CombatNpcs.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace {

// Runs NPC calls against a real controller and agent that work on a small hand-built definition.
// The fixture creates the controller for a spawned NPC and sets the definition on its agent; a
// test then gives the agent a plan, calls the NPC and looks at the agent, the markers or the
// controller. Replan requests land in a recorder that leaves the controller untouched, until the
// last test drops it to reach the controller's own answer. The controller array and the domain
// registry outlive a fixture, so both are emptied after each test.
class RecordingPlanning final : public NpcPlanning {
 public:
  // Keeps a copy of the text only. The force flag and the NPC are dropped, so the list tells how
  // many requests came and why, not for whom. The reason must not be null.
  void RequestReplan(NpcComponent&, bool, const char* reason) override { reasons.emplace_back(reason); }
  void RaiseReactionDelay(NpcComponent&, float) override {}
  void ClearReactionDelay(NpcComponent&) override {}
  std::vector<std::string> reasons;
};

// Goals 0 and 2 have native tests, 1 has none; action rows 0 (class 18) and 1 (class 3).
const GoapGoalRow kGoals[] = {{{0, {}}, 4, 0}, {{1, {}}, -1, 0}, {{2, {}}, 7, 0}};
// A plan step names its row by index, so actionType 0 makes a class 18 step and 1 a class 3 step.
const GoapActionRow kActions[] = {{nullptr, 0, nullptr, 18, nullptr, 0}, {nullptr, 0, nullptr, 3, nullptr, 0}};
// All three goals start enabled, so one found disabled later was switched off by the call under
// test.
const GoapGoalSettings kGoalUses[] = {{0, GoapGoalSettings::kEnabled, 0, 1},
                                      {1, GoapGoalSettings::kEnabled, 0, 1},
                                      {2, GoapGoalSettings::kEnabled, 0, 1}};
const GoapDomainData kDomain{};

class NpcPlanServicesTest : public ::testing::Test {
 protected:
  NpcPlanServicesTest() {
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    GOAP::GetDomainRegistry().Clear();
    definition.goalCount = 3;
    definition.goals = kGoals;
    definition.actionCount = 2;
    definition.actions = kActions;
    settings.domain = &kDomain;
    settings.goalCount = 3;
    settings.goals = kGoalUses;
    settings.actionCount = 0;
    settings.actions = nullptr;
    // The controller is created from pointers into the fixture's own members, so these must stay
    // in place for as long as it exists.
    data.settings = &settings;
    npc = world.Spawn(10, {0, 0, 0, 0});
    controller = CreateAiControllerComponent(npc->instance->handle.slotIndex, npc->instance->handle.uniqueId, &data);
    controller->Agent()->SetDefinition(0, &definition);
  }
  ~NpcPlanServicesTest() override {
    // Runs in the destructor's body, so the controller goes while the definition, settings and
    // world it refers to are still alive.
    AiControllerComponentArray().RemoveAll();
    GOAP::GetDomainRegistry().Clear();
  }

  /// Gives the agent a plan for `goal` whose one step is action row `row`.
  void Plan(int32_t goal, int32_t row) {
    GoapPlanStep step;
    step.actionType = row;
    auto plan = std::make_unique<GoapPlan>();
    plan->Init(controller->Agent(), goal, GoapActionParams{}, 1.0f, 1, &step);
    // The agent takes over the plan, so a test must ask the agent for it again rather than keep a
    // pointer across calls that may end it.
    controller->Agent()->SetPlan(std::move(plan));
  }

  ::test::NpcWorld world;
  RecordingPlanning planning;
  // Optional so that a test can end the scope early with reset(). It is declared after the
  // recorder it installs.
  std::optional<zyn::ScopedService<NpcPlanning>> usePlanning{std::in_place, NpcPlanningSlot(), planning};
  GoapAgentDefinition definition{};
  GoapSettings settings{};
  AiControllerData data{};
  NpcComponent* npc = nullptr;
  AiControllerComponent* controller = nullptr;
};

TEST_F(NpcPlanServicesTest, TheNpcReachesItsControllersAgent) {
  EXPECT_EQ(npc->GetGoapAgent(), controller->Agent());
  NpcComponent* alone = world.Spawn(11, {0, 0, 0, 0});
  EXPECT_EQ(alone->GetGoapAgent(), nullptr);
  alone->SetNativeGoalsMasked(true);  // no agent: only the bit
  EXPECT_TRUE(alone->nativeGoalsMasked);
  // Nothing to check afterwards: the call only has to return with no agent there.
  alone->AbortPlanWithClass18();
}

TEST_F(NpcPlanServicesTest, MaskingSwitchesOnlyTheNativeGoalsAndEndsThePlanOnce) {
  GoapAgent& agent = *controller->Agent();
  // The plan serves goal 1, which masking leaves enabled. Its end therefore comes from the switch
  // itself, not from its goal being disabled.
  Plan(1, 1);
  npc->SetNativeGoalsMasked(true);
  EXPECT_FALSE(agent.IsGoalEnabled(0));
  EXPECT_TRUE(agent.IsGoalEnabled(1)) << "no native test";
  EXPECT_FALSE(agent.IsGoalEnabled(2));
  EXPECT_EQ(agent.Plan(), nullptr);
  EXPECT_EQ(agent.LastGoal(), 1);
  EXPECT_FALSE(agent.LastSucceeded());

  Plan(1, 1);
  npc->SetNativeGoalsMasked(true);
  EXPECT_NE(agent.Plan(), nullptr) << "already masked: nothing happens";
  // The plan made before the repeated call is still running, so this shows that unmasking ends a
  // plan too.
  npc->SetNativeGoalsMasked(false);
  EXPECT_TRUE(agent.IsGoalEnabled(0));
  EXPECT_TRUE(agent.IsGoalEnabled(2));
  EXPECT_EQ(agent.Plan(), nullptr);
}

TEST_F(NpcPlanServicesTest, OnlyAPlanWithAClass18StepEnds) {
  GoapAgent& agent = *controller->Agent();
  // Both plans serve goal 2 and differ only in their row: row 1 is class 3 and survives, row 0 is
  // class 18 and ends.
  Plan(2, 1);
  npc->AbortPlanWithClass18();
  EXPECT_NE(agent.Plan(), nullptr);
  Plan(2, 0);
  npc->AbortPlanWithClass18();
  EXPECT_EQ(agent.Plan(), nullptr);
  EXPECT_EQ(agent.LastGoal(), 2);
}

TEST_F(NpcPlanServicesTest, AmbushModeDropsTheWaypointsAndReplansOnceSwitchedOn) {
  ::test::AiUnit yard(12, "waypoints 0 0 0 0 100 0 0 200 0 0\nwaypoints 0 500 0 0 600 0 0\n");
  yard.Load(3);
  InstallNpcCombatAnswers();
  // The last argument is false, and the reasons checked below hold no "New WaypointSet" from this
  // call.
  npc->SetWaypointSet({12, 0}, 3.0f, 1, true, false);
  ASSERT_EQ(npc->markers.waypointIndex, 1);

  npc->SetAmbushMode(true);
  EXPECT_TRUE(npc->ambushMode);
  EXPECT_TRUE(zyn::GetCombatNpcs().IsAmbushing(*npc->instance));
  EXPECT_EQ(npc->markers.waypointSet.index, -1);
  EXPECT_EQ(npc->markers.waypointIndex, -1);
  EXPECT_EQ(npc->markers.waypointFlags & NpcMarkerRefs::kLoopWaypoints, 0);
  EXPECT_EQ(planning.reasons, (std::vector<std::string>{"AmbushMode started"}));

  // A repeated switch, a switch off and a switch on with no set left add nothing to the list,
  // which stays at one reason.
  npc->SetAmbushMode(true);
  npc->SetAmbushMode(false);
  EXPECT_FALSE(zyn::GetCombatNpcs().IsAmbushing(*npc->instance));
  npc->SetAmbushMode(true);  // no set to drop: no replan
  EXPECT_EQ(planning.reasons.size(), 1u);
}

TEST_F(NpcPlanServicesTest, AWaypointSetStartsNearestAndTakesTheFirstSpeedGiven) {
  ::test::AiUnit yard(12, "waypoints 0 0 0 0 100 0 0 200 0 0\nwaypoints 3 500 0 0 600 0 0\n");
  yard.Load(3);
  npc->instance->position = {190, 0, 0, 0};
  // A start index of -1 picks the nearest point: from x = 190 the points at 0, 100 and 200 are
  // 190, 90 and 10 away, giving index 2.
  npc->SetWaypointSet({12, 0}, 0.0f, -1, false, true);
  EXPECT_EQ(npc->markers.waypointIndex, 2) << "the nearest point";
  EXPECT_FLOAT_EQ(npc->markers.waypointSpeed, 2.0f) << "neither the call nor the set gives a speed";
  EXPECT_NE(npc->markers.waypointFlags & NpcMarkerRefs::kFollowWaypoints, 0);
  EXPECT_EQ(npc->markers.waypointHint, -1);
  EXPECT_EQ(planning.reasons, (std::vector<std::string>{"New WaypointSet"})) << "no set before, mode 0";

  // The set index comes first here and the unit second, the reverse of the {12, 1} handle. The
  // speed order is the call's, then the set's, then 2: with 0 in the call the set's 5 counts, and
  // a call's 4 beats it.
  zyn::GetUnitWaypointSet(1, 12)->speed = 5.0f;
  npc->SetWaypointSet({12, 1}, 0.0f, 0, true, true);
  EXPECT_FLOAT_EQ(npc->markers.waypointSpeed, 5.0f);
  EXPECT_EQ(planning.reasons.size(), 2u) << "another set";
  npc->SetWaypointSet({12, 1}, 4.0f, 1, true, true);
  EXPECT_FLOAT_EQ(npc->markers.waypointSpeed, 4.0f);
  EXPECT_EQ(planning.reasons.size(), 2u) << "the same set";

  // Clearing first takes away the "another set" reason, so only the mode is left to decide. Set 0
  // with mode 0 asked for a replan from this state; set 1 with mode 3 does not.
  npc->ClearWaypointSet();
  npc->SetWaypointSet({12, 1}, 0.0f, 0, false, true);
  EXPECT_EQ(planning.reasons.size(), 2u) << "no set before, and the point's mode is 3";
  npc->SetWaypointSet({12, 7}, 1.0f, 4, false, true);
  EXPECT_EQ(npc->markers.waypointSet.index, -1) << "a set that does not resolve is none";
}

TEST_F(NpcPlanServicesTest, AResetKeepsTheRotationAndAsksARunningPlanToMakeWay) {
  npc->instance->rotation = {0.5f, 0.25f, 1.0f, zyn::kEulerOrderDefault};
  npc->ResetToInstance();
  EXPECT_FLOAT_EQ(npc->referenceRotation.z, 1.0f);
  EXPECT_FALSE(controller->replanRequested) << "no plan to replace";
  Plan(1, 1);
  // The recorder is still installed and never touches the controller, so the flag is raised by a
  // path that does not go through NpcPlanning.
  npc->ResetToInstance();
  EXPECT_TRUE(controller->replanRequested);
}

TEST_F(NpcPlanServicesTest, TheControllerHearsAReplanUnlessAUsedObjectOrAnUninterruptibleStepHoldsIt) {
  // Must come before GetNpcPlanning(), or the reference below would be to the recorder.
  usePlanning.reset();  // the controller's own answer
  NpcPlanning& planner = GetNpcPlanning();
  // The slot is filled by hand as a pending request, so dropping it shows as its status turning to
  // aborted.
  NpcRequestSlot& pending = npc->RequestSlot(0);
  pending.link = &pending;
  pending.phase = NpcRequestSlot::kPendingPhase;
  planner.RequestReplan(*npc, false, "Threat State Changed");
  EXPECT_TRUE(controller->replanRequested);
  EXPECT_EQ(pending.status, NpcRequestSlot::kAborted) << "an NPC without a state control drops its requests";

  // The first used object keeping the NPC busy holds an unforced replan.
  controller->replanRequested = false;
  npc->usedObjects.count = 1;
  npc->usedObjects.entries[0].flags = NpcUsedObject::kKeepBusy;
  planner.RequestReplan(*npc, false, "New WaypointSet");
  EXPECT_FALSE(controller->replanRequested);
  planner.RequestReplan(*npc, true, "New WaypointSet");
  EXPECT_TRUE(controller->replanRequested);
  // Frees the NPC again, so that the next refusal can only come from the running step.
  npc->usedObjects.count = 0;

  // So does a running step that its settings keep from being interrupted.
  controller->replanRequested = false;
  // Row 1 is the row that Plan(1, 1) uses, so these flags apply to the step that runs below.
  const GoapActionSettings uninterruptible{1, GoapActionSettings::kEnabled | GoapActionSettings::kUninterruptible};
  const GoapSettingsList list{1, &uninterruptible};
  controller->Agent()->SetSettings(&list);
  Plan(1, 1);
  GoapPlan& plan = *controller->Agent()->Plan();
  // Plan() gives the agent a step but runs nothing. An action has to be pushed and made current
  // before there is a running step to hold the replan.
  plan.Push(new GOAP::Action(plan, 0, 1));
  plan.SetCurrentAction(plan.StackEntry(0));
  planner.RequestReplan(*npc, false, "Shield Destroyed");
  EXPECT_FALSE(controller->replanRequested);
  planner.RequestReplan(*npc, true, "Shield Destroyed");
  EXPECT_TRUE(controller->replanRequested);
  // The list and its row are locals. The plan ends and the controller's own settings go back
  // before they leave scope, since the teardown still has to remove this agent.
  controller->Agent()->FinishPlan(kGoapRunning);
  controller->Agent()->SetSettings(&controller->actionSettings);

  // The reaction delay only grows until it is cleared.
  planner.RaiseReactionDelay(*npc, 0.5f);
  planner.RaiseReactionDelay(*npc, 0.25f);
  EXPECT_FLOAT_EQ(controller->reactionDelay, 0.5f);
  planner.ClearReactionDelay(*npc);
  EXPECT_FLOAT_EQ(controller->reactionDelay, 0.0f);
  NpcComponent* alone = world.Spawn(11, {0, 0, 0, 0});
  // Neither call has a controller to reach; they only have to return.
  planner.RequestReplan(*alone, true, "no controller");
  planner.RaiseReactionDelay(*alone, 1.0f);
}

}  // namespace
