// The AI controller's planning step over a scripted planner: the per-step cap, the goal
// choice by priority and urgency against the running plan, plans started, plans an inactive
// or dead NPC loses, and the goals an action graph asks for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/controller/GoapDomainRegistry.h"
#include "game/npc/controller/GoapPlannerSteps.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapSettings.h"
#include "game/npc/goap/WorldState.h"
#include "game/npc/statecontrol/NpcHandlerLists.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/support/SettableShell.h"

namespace {

/// A planner whose goals pass their checks and have plans of the costs the test gives.
class ScriptedPlanner final : public GoapPlannerSteps {
 public:
  // The goal's configured priority comes in by reference, and a value in raise overwrites it
  // before the caller ranks the goal. refused works by key alone, so even an entry mapped to false
  // refuses its goal.
  bool CheckGoal(GoapAgent&, int32_t goal, int32_t& priority) override {
    checked.push_back(goal);
    if (raise.count(goal) != 0) priority = raise[goal];
    return refused.count(goal) == 0;
  }
  // The search is recorded before it is decided, so searched and limits also hold the goals that
  // gave no plan. A negative limit means no bound, and a cost equal to the limit is refused: at a
  // limit of 4, a goal costing 4 or 6 gives null and one costing 3 gives a plan.
  std::unique_ptr<GoapPlan> FindPlan(GoapAgent& agent, int32_t goal, float costLimit, const WorldState&) override {
    searched.push_back(goal);
    limits.push_back(costLimit);
    const auto found = costs.find(goal);
    if (found == costs.end() || (costLimit >= 0.0f && found->second >= costLimit)) return nullptr;
    auto plan = std::make_unique<GoapPlan>();
    GoapPlanStep step;
    // One step of action type 0 is enough for a plan, and it is the type a test names in its
    // action settings when it wants to govern the running step.
    step.actionType = 0;
    plan->Init(&agent, goal, GoapActionParams{}, found->second, 1, &step);
    return plan;
  }
  // The parameter hides the member of the same name, so this-> is needed to reach the real steps.
  // Installing and updating go through them, which keeps the agent's flags and plan ownership as
  // in the game while only checks, searches and starts are scripted.
  void InstallPlan(GoapAgent& agent, std::unique_ptr<GoapPlan> plan) override { this->agent.InstallPlan(agent, std::move(plan)); }
  int32_t UpdatePlan(GoapAgent& agent, bool& restart, float dt) override { return this->agent.UpdatePlan(agent, restart, dt); }
  // Failures are used up first: with failStarts at 2, the first two calls answer kFailed and the
  // third answers startStatus. starts counts the failed calls too, which lets tests count the
  // passes of one planning step.
  int32_t StartSteps(GoapAgent&) override {
    ++starts;
    if (failStarts > 0) {
      --failStarts;
      return GoapAgent::kFailed;
    }
    return startStatus;
  }
  void RunActionGraph(AiControllerComponent&) override { ++graphRuns; }

  AgentPlannerSteps agent;
  std::map<int32_t, float> costs;
  std::map<int32_t, int32_t> raise;
  std::map<int32_t, bool> refused;
  std::vector<int32_t> checked, searched;
  std::vector<float> limits;
  int32_t startStatus = kGoapRunning;
  int failStarts = 0;  ///< starts that fail before `startStatus` is answered
  int starts = 0;
  int graphRuns = 0;
};

// Goal rows: each wants its own truth key set; goal 2 is urgent.
const GoapGoalRow kPlanningGoals[] = {
    {{0, {1}}, -1, 0}, {{1, {1}}, -1, 0}, {{2, {1}}, -1, 1}, {{3, {1}}, -1, 0}, {{4, {1}}, -1, 0}};
// Brains share this one empty domain. The goals they plan for come from the fixture's own
// definition, which Brain() puts in place of the domain's.
const GoapDomainData kPlanningDomain{};

// Runs the real controllers on a settable clock with the scripted planner in the planner slot. The
// controller array, the domain registry and the planning counts are global, so the constructor
// resets them and every test can expect exact numbers.
class AiControllerPlanningTest : public ::test::NpcStateControlTest {
 protected:
  AiControllerPlanningTest() {
    AiControllerComponentArray().Construct("AiControllerComponentArray");
    GOAP::GetDomainRegistry().Clear();
    GetAiPlanningCounts() = AiPlanningCounts{};
    definition.goalCount = 5;
    definition.goals = kPlanningGoals;
  }
  ~AiControllerPlanningTest() override {
    // The body runs before the members are destroyed, so the controllers go while the settings in
    // brains that they point to still exist.
    AiControllerComponentArray().RemoveAll();
    GOAP::GetDomainRegistry().Clear();
  }

  /// A thinking NPC whose controller may pursue the goals at their priorities.
  AiControllerComponent* Brain(uint32_t id, std::vector<GoapGoalSettings> goals,
                               std::vector<GoapActionSettings> actions = {}) {
    // The settings live on the heap because the controller keeps pointers into them. When brains
    // grows, only the owning pointers move and the settings stay where they are.
    auto owned = std::make_unique<Brainware>();
    owned->goals = std::move(goals);
    owned->actions = std::move(actions);
    owned->settings.domain = &kPlanningDomain;
    owned->settings.goalCount = static_cast<uint32_t>(owned->goals.size());
    // Taken after the vectors were moved into their final place; the vector must not grow from
    // here on, or this pointer would dangle.
    owned->settings.goals = owned->goals.data();
    owned->settings.actionCount = static_cast<uint32_t>(owned->actions.size());
    owned->settings.actions = owned->actions.empty() ? nullptr : owned->actions.data();
    owned->data.settings = &owned->settings;
    (void)id;
    NpcComponent* npc = Spawn(rig.Load({::test::Sentry()}), 1);  // idle: it takes requests
    AiControllerComponent* controller =
        CreateAiControllerComponent(npc->instance->handle.slotIndex, npc->instance->handle.uniqueId, &owned->data);
    // Replaces the definition the agent got from the empty domain, so goals 0 to 4 resolve to the
    // rows of kPlanningGoals.
    controller->Agent()->SetDefinition(0, &definition);
    // With no wait left, an unforced replan may go ahead at once; tests set this to zero again
    // whenever they need another plan.
    controller->Agent()->SetCommitTime(0.0f);
    brains.push_back(std::move(owned));
    // Links the controller to its NPC. The tests reach the NPC through brain->npc, which is not
    // usable before this.
    RefreshAiControllerNpcs();
    return controller;
  }
  static GoapGoalSettings Goal(int32_t goal, int16_t priority) { return {goal, GoapGoalSettings::kEnabled, 0, priority}; }
  /// A plan for `goal` of `cost` the agent runs, chosen at `priority`.
  void Running(AiControllerComponent& brain, int32_t goal, float cost, int32_t priority) {
    // The cost stays in the script after this call, so a later search for the same goal finds a
    // plan of this cost unless the test changes it.
    planner.costs[goal] = cost;
    WorldState none{};
    brain.agent->SetPlan(planner.FindPlan(*brain.agent, goal, -1.0f, none));
    brain.planPriority = priority;
    // The search that built the running plan is wiped from the records, so a test sees only the
    // searches its own calls cause.
    planner.searched.clear();
    planner.limits.clear();
  }

  // Keeps everything one controller points to together: data points to settings, and settings to
  // the two vectors' storage.
  struct Brainware {
    std::vector<GoapGoalSettings> goals;
    std::vector<GoapActionSettings> actions;
    GoapSettings settings{};
    AiControllerData data{};
  };
  ::test::SettableShell clock{10000};
  // Declared after the clock, so it is destroyed first and the slot never refers to a clock that
  // is gone. The planner and its scope below follow the same order.
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  ScriptedPlanner planner;
  zyn::ScopedService<GoapPlannerSteps> usePlanner{GoapPlannerStepsSlot(), planner};
  GoapAgentDefinition definition{};
  std::vector<std::unique_ptr<Brainware>> brains;
};

// All five controllers are ready to plan, so the cap alone separates them: controllers 0 to 2 use
// up the three unforced plans, 3 is refused, and 4 gets its plan because it is forced.
TEST_F(AiControllerPlanningTest, AtMostThreeUnforcedPlansAGameTimeStepAndForcedOnesStillCount) {
  planner.costs = {{0, 1.0f}};
  std::vector<AiControllerComponent*> controllers;
  for (uint32_t id = 10; id < 15; ++id) controllers.push_back(Brain(id, {Goal(0, 5)}));
  WorldState state{};
  int made = 0;
  for (int i = 0; i < 4; ++i) made += TryReplan(*controllers[i], state, false) ? 1 : 0;
  EXPECT_EQ(made, 3) << "the fourth is refused though its wait has run out";
  EXPECT_EQ(controllers[3]->Agent()->Plan(), nullptr);
  EXPECT_TRUE(TryReplan(*controllers[4], state, true));
  EXPECT_EQ(GetAiPlanningCounts().unforced, 3u);
  EXPECT_EQ(GetAiPlanningCounts().forced, 1u);
  EXPECT_EQ(GetAiPlanningCounts().refusedByCap, 1u);
  // A replan that goes through restarts the wait at the full interval.
  EXPECT_FLOAT_EQ(controllers[0]->Agent()->CommitTime(), controllers[0]->replanInterval);
  EXPECT_FALSE(TryReplan(*controllers[0], state, false)) << "it waits its interval";

  // The cap is counted per game-time step, so moving the clock opens a new allowance. Controller 3
  // can use it because its refusal did not restart its wait.
  clock.now += 16;  // the next game-time step
  EXPECT_TRUE(TryReplan(*controllers[3], state, false));
}

// Goal 3 is the cheapest at 0.5 but ranks at 1 against 5, which shows that cost only decides
// between goals of equal priority. At 4 against 6 the first goal stays; at 4 against 3 the later
// one wins.
TEST_F(AiControllerPlanningTest, EqualPrioritiesKeepTheFirstUnlessALaterPlanIsCheaper) {
  AiControllerComponent* brain = Brain(10, {Goal(0, 5), Goal(1, 5), Goal(3, 1)});
  WorldState state{};
  int32_t priority = 0;
  planner.costs = {{0, 4.0f}, {1, 6.0f}, {3, 0.5f}};
  std::unique_ptr<GoapPlan> plan = SelectGoalAndPlan(*brain, state, priority);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->Goal(), 0);
  EXPECT_EQ(priority, 5);
  EXPECT_EQ(planner.searched, (std::vector<int32_t>{0, 1})) << "the lower goal is never tried";

  planner.costs[1] = 3.0f;
  planner.searched.clear();
  plan = SelectGoalAndPlan(*brain, state, priority);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->Goal(), 1) << "cheaper";
}

// Goal 2 is configured lowest, at 0, yet is searched first because its row is marked urgent.
// Whether the scan then goes on depends on its priority after the check: 70 beats goal 3's 50 and
// ends it, while 0 does not.
TEST_F(AiControllerPlanningTest, AnUrgentGoalEndsTheScanAndASatisfiedGoalIsNeverPlanned) {
  AiControllerComponent* brain = Brain(10, {Goal(1, 1), Goal(2, 0), Goal(3, 50), Goal(4, 60)});
  planner.costs = {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}, {4, 1.0f}};
  planner.raise = {{2, 70}};  // its check ranks it above what follows
  WorldState state{};
  // Goal 4 wants key 4 to be 1, so bit 4 of the truths, the value 16, satisfies it. Without this
  // it would outrank goal 3 at 60 against 50.
  state.truths = 1u << 4;  // goal 4's fact holds
  int32_t priority = 0;
  std::unique_ptr<GoapPlan> plan = SelectGoalAndPlan(*brain, state, priority);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->Goal(), 2);
  EXPECT_EQ(priority, 70) << "the check raised it";
  EXPECT_EQ(planner.searched, (std::vector<int32_t>{2})) << "tried before the higher goal 3, which then ranks below";

  planner.raise.clear();
  planner.searched.clear();
  plan = SelectGoalAndPlan(*brain, state, priority);
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->Goal(), 3) << "unraised, the urgent plan gives way to a higher goal";
  EXPECT_EQ(planner.searched, (std::vector<int32_t>{2, 3})) << "goal 4 holds already: never planned";
}

TEST_F(AiControllerPlanningTest, TheRunningPlanHoldsAgainstLowerGoalsAndItsOwnUninterruptibleStep) {
  GoapActionSettings stubborn;
  stubborn.actionType = 0;
  // Both bits matter to the case: the entry is an enabled action of type 0, and while such a step
  // is current the plan's own goal may not be planned afresh.
  stubborn.flags = GoapActionSettings::kEnabled | GoapActionSettings::kUninterruptible;
  AiControllerComponent* brain = Brain(10, {Goal(0, 9), Goal(1, 3)}, {stubborn});
  GoapAgent& agent = *brain->agent;
  Running(*brain, 0, 5.0f, 9);
  // Far cheaper than the running plan's 5, so only its rank, 3 against 9, can keep goal 1 from
  // being searched.
  planner.costs[1] = 0.1f;
  WorldState state{};
  int32_t priority = 0;
  GoapPlan& running = *agent.Plan();
  // The plan takes ownership of the pushed action, and the action is then made current from the
  // plan's own stack.
  running.Push(new GOAP::Action(running, 0, 0));
  running.SetCurrentAction(running.StackEntry(0));
  EXPECT_EQ(SelectGoalAndPlan(*brain, state, priority), nullptr);
  EXPECT_TRUE(planner.searched.empty()) << "its own goal waits for the step; goal 1 ranks below";

  // With no current step the running goal is open to a new search. The new cost of 2 must lie
  // below what the plan has left, or the scripted planner would return null.
  running.SetCurrentAction(nullptr);
  planner.costs[0] = 2.0f;
  std::unique_ptr<GoapPlan> cheaper = SelectGoalAndPlan(*brain, state, priority);
  ASSERT_NE(cheaper, nullptr);
  EXPECT_EQ(cheaper->Goal(), 0);
  EXPECT_FLOAT_EQ(planner.limits.front(), running.RemainingCost()) << "bounded by what the plan has left";
}

// Follows one controller through a start that holds, a start that fails and a suppressed update.
// The start counter runs on through all three, so each expected value includes the earlier ones.
TEST_F(AiControllerPlanningTest, TheStepPlansAndStartsAndAFailedStartPlansAgain) {
  AiControllerComponent* brain = Brain(10, {Goal(0, 1)});
  planner.costs = {{0, 1.0f}};
  UpdateAllAiControllers(1.0f / 30.0f);
  ASSERT_NE(brain->agent->Plan(), nullptr);
  EXPECT_EQ(planner.starts, 1);
  EXPECT_EQ(brain->agent->Flags() & GoapAgent::kPlanNeedsStart, 0);
  EXPECT_EQ(GetAiPlanningCounts().stepsStarted, 1u);

  // A start that fails ends the plan, and the second pass plans again at once.
  brain->agent->FinishPlan(kGoapSucceeded);
  brain->agent->SetCommitTime(0.0f);
  planner.startStatus = 2;
  clock.now += 16;
  brain->Update(1.0f / 30.0f);
  // One start from the first update plus two from this one. The first pass here is an unforced
  // replan and the second is forced, which is why the forced count is 1.
  EXPECT_EQ(planner.starts, 3);
  EXPECT_EQ(GetAiPlanningCounts().forced, 1u);
  EXPECT_EQ(brain->agent->Plan(), nullptr);

  {
    class Suppressed final : public NpcShell {
     public:
      bool AiSuppressed() override { return true; }
      void AddToTimeScaleList(zyn::Instance&) override {}
      void RemoveFromTimeScaleList(zyn::Instance&) override {}
    } suppressed;
    zyn::ScopedService<NpcShell> use(NpcShellSlot(), suppressed);
    clock.now += 16;
    // The wait is cleared and the clock moved, so the controller would plan now; only the
    // suppression holds it back.
    brain->agent->SetCommitTime(0.0f);
    UpdateAllAiControllers(1.0f / 30.0f);
    EXPECT_EQ(planner.starts, 3) << "nothing while AI is suppressed";
  }
}

// The start counter adds up over three updates: 2 failed passes, then 2 failures and 1 success for
// 5, then 4 failures for 9. The extra passes appear only where the agent had something remembered.
TEST_F(AiControllerPlanningTest, WhenNoStartHoldsTheRememberedFactsExpireAndTwoMorePassesRun) {
  AiControllerComponent* brain = Brain(10, {Goal(0, 1)});
  GoapAgent& agent = *brain->agent;
  planner.costs = {{0, 1.0f}};
  planner.failStarts = 2;
  brain->Update(1.0f / 30.0f);
  EXPECT_EQ(planner.starts, 2) << "nothing remembered: two passes only";
  EXPECT_EQ(agent.Plan(), nullptr);

  const GoapActionParams none{};
  agent.Remember(NpcNow(), 60.0f, 0, none, 0);
  planner.failStarts = 2;
  agent.SetCommitTime(0.0f);
  clock.now += 16;
  brain->Update(1.0f / 30.0f);
  EXPECT_EQ(planner.starts, 5) << "two failed passes, then the first pass after the facts expired starts";
  EXPECT_EQ(GetAiPlanningCounts().stepsStarted, 1u);
  ASSERT_NE(agent.Plan(), nullptr);
  // The recall has to come before the count below it, since it is the recall that drops the
  // expired fact.
  EXPECT_EQ(agent.RecallRemaining(NpcNow(), 0, none, false), 0u) << "the fact expired";
  EXPECT_EQ(agent.FactCount(), 0) << "and was dropped when recalled";

  // Still nothing starts: the step ends after the second round, with no third.
  agent.FinishPlan(kGoapSucceeded);
  agent.Remember(NpcNow(), 60.0f, 0, none, 0);
  // More failures than one update can use up, so the number of starts shows where the controller
  // itself stops.
  planner.failStarts = 100;
  agent.SetCommitTime(0.0f);
  clock.now += 16;
  brain->Update(1.0f / 30.0f);
  EXPECT_EQ(planner.starts, 9);
}

TEST_F(AiControllerPlanningTest, ThinkingNowRunsThePlanningStepOverTheLastFrameEvenWhileAiIsSuppressed) {
  AiControllerComponent* brain = Brain(10, {Goal(0, 1)});
  planner.costs = {{0, 1.0f}};
  // The list ends with an entry of id 0, so the loop stops there if 231 is absent and the
  // assertion reports it.
  const zyn::StateHandlerRecord* entry = NpcHandlerLists().states;
  while (entry->id != 0 && entry->id != 231) ++entry;
  ASSERT_EQ(entry->id, 231);
  ASSERT_NE(entry->enter, nullptr);
  class Suppressed final : public NpcShell {
   public:
    bool AiSuppressed() override { return true; }
    void AddToTimeScaleList(zyn::Instance&) override {}
    void RemoveFromTimeScaleList(zyn::Instance&) override {}
  } suppressed;
  zyn::ScopedService<NpcShell> use(NpcShellSlot(), suppressed);
  zyn::StateControl& control = *brain->npc->stateControl->Controller(0);
  // The handler takes its time step from here. The second entry must shorten the wait by exactly
  // this amount.
  brain->npc->lastFrameTime = 0.25f;

  entry->enter(&control);
  ASSERT_NE(brain->agent->Plan(), nullptr) << "planned and started at once";
  EXPECT_EQ(planner.starts, 1);
  EXPECT_FLOAT_EQ(brain->agent->CommitTime(), brain->replanInterval);

  // Thinking again runs the plan's step over the NPC's last frame and waits for the replan.
  GoapPlan& running = *brain->agent->Plan();
  // Gives the plan a current action, so the second entry finds a step in progress and has nothing
  // to start.
  running.Push(new GOAP::Action(running, 0, 0));
  running.SetCurrentAction(running.StackEntry(0));
  clock.now += 16;
  entry->enter(&control);
  EXPECT_EQ(planner.starts, 1);
  // The wait drops from 2/3 to about 0.42 and is still positive, so no new plan is made.
  EXPECT_FLOAT_EQ(brain->agent->CommitTime(), brain->replanInterval - 0.25f);
}

TEST_F(AiControllerPlanningTest, AnInactiveNpcKeepsItsPlanUnlessAskedToAbortAndADeadOneLosesIt) {
  AiControllerComponent* brain = Brain(10, {Goal(0, 1)});
  Running(*brain, 0, 1.0f, 1);
  brain->npc->active = false;
  brain->Update(0.1f);
  EXPECT_NE(brain->agent->Plan(), nullptr);
  brain->abortPlanPending = true;
  brain->Update(0.1f);
  EXPECT_EQ(brain->agent->Plan(), nullptr);

  Running(*brain, 0, 1.0f, 1);
  // The abort request is cleared but the NPC is still inactive, so what ends the plan here is
  // death alone. The plan ends as a failure of goal 0.
  brain->abortPlanPending = false;
  brain->npc->dead = true;
  brain->Update(0.1f);
  EXPECT_EQ(brain->agent->Plan(), nullptr);
  EXPECT_EQ(brain->agent->LastGoal(), 0);
  EXPECT_FALSE(brain->agent->LastSucceeded());
  brain->npc->dead = false;
}

// CheckGoalFromGraph answers 0 while no graph planning is open, 2 when the goal got a new plan and
// 1 when the goal was already pursued and its plan stays. Getting a new plan closes the planning
// and clears the busy flag.
TEST_F(AiControllerPlanningTest, AGraphsGoalsRankFromNinetyNineDown) {
  AiControllerComponent* brain = Brain(10, {Goal(0, 1), Goal(1, 1)});
  planner.costs = {{0, 1.0f}, {1, 1.0f}};
  EXPECT_EQ(brain->CheckGoalFromGraph(0), 0) << "no planning open";
  brain->StartGraphPlanning();
  EXPECT_NE(brain->agent->Flags() & GoapAgent::kBusy, 0);
  EXPECT_FALSE(TryReplan(*brain, WorldState{}, true)) << "busy while the graph plans";
  EXPECT_EQ(brain->CheckGoalFromGraph(0), 2);
  EXPECT_EQ(brain->planPriority, 99);
  EXPECT_EQ(brain->agent->Flags() & GoapAgent::kBusy, 0);
  EXPECT_EQ(brain->CheckGoalFromGraph(0), 1) << "pursued, planning closed";

  // With an interruptible step running the graph's goal is planned again, and the plan kept
  // unless the new one is cheaper; the next goal it asks for ranks one lower.
  GoapPlan& running = *brain->agent->Plan();
  running.Push(new GOAP::Action(running, 0, 0));
  running.SetCurrentAction(running.StackEntry(0));
  brain->StartGraphPlanning();
  // The new plan would cost 1, no less than the running one, so the old plan stays. Planning
  // remains open after this answer, and the next goal can still take over at 98.
  EXPECT_EQ(brain->CheckGoalFromGraph(0), 1);
  EXPECT_EQ(brain->CheckGoalFromGraph(1), 2);
  EXPECT_EQ(brain->planPriority, 98);
  EXPECT_EQ(brain->agent->Plan()->Goal(), 1);
}

}  // namespace
