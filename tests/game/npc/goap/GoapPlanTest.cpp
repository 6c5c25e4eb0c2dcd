// The plan's action stack, the parameters an action finds in its plan, the motion chain and
// the agent's cost and settings look-ups over a running plan.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

/// A native action that writes what is asked of it, and whose motion status is set per step.
class LoggedAction final : public GOAP::Action {
 public:
  // The log is held by reference, so it must outlive the action. The action type is fixed at 0, so
  // a settings row for type 0 applies to these actions.
  LoggedAction(GoapPlan& plan, uint8_t step, std::vector<std::string>& log, int32_t motionStatus = kGoapRunning)
      : Action(plan, step, 0), log_(log), motionStatus_(motionStatus) {}
  // Destruction is logged apart from Stop, so a test can tell an action that was stopped and
  // destroyed from one that was only destroyed.
  ~LoggedAction() override { log_.push_back("destroy " + std::to_string(Step())); }
  void Stop() override { log_.push_back("stop " + std::to_string(Step())); }
  int32_t UpdateMotion(float, int32_t code) override {
    log_.push_back("motion " + std::to_string(Step()) + " code " + std::to_string(code));
    return motionStatus_;
  }
  // Doubling makes it visible that the action was asked for its cost: a base cost of 4.0 comes
  // back as 8.0, not as the plain setting.
  float GetCost(float baseCost) override { return baseCost * 2.0f; }

 private:
  std::vector<std::string>& log_;
  int32_t motionStatus_;
};

// A parent of -1 makes a top-level step. Otherwise parent is the index of another step in the same
// plan, and slot picks the entry of that step's childParams which the child reads.
GoapPlanStep StepWithParent(int8_t parent, uint8_t slot, float cost = 1.0f) {
  GoapPlanStep step;
  step.parent = parent;
  step.slotInParent = slot;
  step.actionType = 0;
  step.cost = cost;
  return step;
}

class GoapPlanTest : public ::testing::Test {
 protected:
  // The total of 6.0 is handed over as it is and not summed from the steps: two steps of cost 1.0
  // still give a plan with 6.0 remaining.
  void Init(std::initializer_list<GoapPlanStep> steps) {
    // This list is gone when Init returns, yet tests read StepAt afterwards, so the plan has to
    // keep its own copy of the steps.
    const std::vector<GoapPlanStep> list(steps);
    GoapActionParams defaults;
    defaults.arrivalRadius = 2.5f;
    plan.Init(agent.get(), 3, defaults, 6.0f, static_cast<uint8_t>(list.size()), list.data());
  }
  // The plan owns the action once it is pushed. The returned pointer is only borrowed and dangles
  // after the action is stopped or the stack is cleared.
  LoggedAction* Push(uint8_t step, int32_t motionStatus = kGoapRunning) {
    auto* action = new LoggedAction(plan, step, log, motionStatus);
    EXPECT_TRUE(plan.Push(action));
    return action;
  }

  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(1.0f);
  std::vector<std::string> log;
  // Declared last and so destroyed first, while the log and the agent that its actions refer to
  // still exist.
  GoapPlan plan;
};

TEST_F(GoapPlanTest, InitKeepsTheStepsAndStartsAtTheFirst) {
  Init({StepWithParent(-1, 0), StepWithParent(0, 1)});
  EXPECT_EQ(plan.Agent(), agent.get());
  EXPECT_EQ(plan.Goal(), 3);
  EXPECT_FLOAT_EQ(plan.TotalCost(), 6.0f);
  EXPECT_FLOAT_EQ(plan.RemainingCost(), 6.0f);
  EXPECT_EQ(plan.StepCount(), 2);
  EXPECT_EQ(plan.CurrentStep(), 0);
  // StackTop is the number of live actions, not the index of the last one, so 0 means an empty
  // stack. Init makes no actions itself.
  EXPECT_EQ(plan.StackTop(), 0);
  EXPECT_EQ(plan.CurrentAction(), nullptr);
  EXPECT_FLOAT_EQ(plan.DefaultParams().arrivalRadius, 2.5f);
  EXPECT_EQ(plan.StepAt(1)->parent, 0);
  // An index equal to the step count is already out of range and gives null.
  EXPECT_EQ(plan.StepAt(2), nullptr);
}

TEST_F(GoapPlanTest, ParamsOfATopLevelStepAreThePlansDefaultsAndOfAChildItsParentsSlot) {
  Init({StepWithParent(-1, 0), StepWithParent(0, 3)});
  // Neither action is pushed. The parameters are found from the step's parent and slot alone, so
  // no live parent action is needed.
  GOAP::Action top(plan, 0, 0);
  GOAP::Action child(plan, 1, 0);
  EXPECT_EQ(top.GetParams(), &plan.DefaultParams());
  EXPECT_EQ(child.GetParams(), &plan.StepAt(0)->childParams[3]);
  EXPECT_EQ(top.Owner(), nullptr);  // the agent has no controller in this test
}

TEST_F(GoapPlanTest, APlainActionWithoutScriptRunsForeverAndCostsItsBaseCost) {
  Init({StepWithParent(-1, 0)});
  GOAP::Action action(plan, 0, 0);
  EXPECT_EQ(action.ScriptObject(), nullptr);
  // Repeating the calls shows that neither the number of starts nor the time passed ends an action
  // that has no script.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(action.Start(), kGoapRunning);
    EXPECT_EQ(action.Update(0.1f), kGoapRunning);
  }
  EXPECT_EQ(action.OnEvent(2), kGoapRunning);
  EXPECT_EQ(action.UpdateMotion(0.1f, 1), kGoapRunning);
  EXPECT_FLOAT_EQ(action.GetCost(7.5f), 7.5f);
  action.Stop();
}

TEST_F(GoapPlanTest, FindActionGivesTheFirstLiveActionOfTheStep) {
  Init({StepWithParent(-1, 0), StepWithParent(0, 0), StepWithParent(0, 1)});
  LoggedAction* first = Push(0);
  LoggedAction* second = Push(2);
  EXPECT_EQ(plan.FindAction(0), first);
  EXPECT_EQ(plan.FindAction(2), second);
  // Step 1 exists in the plan but has no action on the stack, and the search goes by live actions.
  EXPECT_EQ(plan.FindAction(1), nullptr);
}

TEST_F(GoapPlanTest, StopCurrentStopsItAndMovesTheTopIntoItsPlace) {
  Init({StepWithParent(-1, 0), StepWithParent(0, 0), StepWithParent(0, 1)});
  LoggedAction* bottom = Push(0);
  LoggedAction* middle = Push(1);
  LoggedAction* top = Push(2);
  plan.SetCurrentAction(middle);
  // The gap is filled by the last entry instead of shifting the rest: bottom, middle, top becomes
  // bottom, top, with the old top at index 1. Stack order is therefore not kept when a middle
  // action stops.
  plan.StopCurrent();
  EXPECT_EQ(log, (std::vector<std::string>{"stop 1", "destroy 1"}));
  EXPECT_EQ(plan.CurrentAction(), nullptr);
  ASSERT_EQ(plan.StackTop(), 2);
  EXPECT_EQ(plan.StackEntry(0), bottom);
  EXPECT_EQ(plan.StackEntry(1), top);
  EXPECT_EQ(plan.StackEntry(2), nullptr);
  EXPECT_EQ(agent->CurrentParams(), &plan.StepAt(0)->childParams[0]);  // published before Stop

  log.clear();
  plan.StopCurrent();  // no current action: nothing
  EXPECT_TRUE(log.empty());
}

TEST_F(GoapPlanTest, ClearStackDestroysTopDownWithoutStopping) {
  Init({StepWithParent(-1, 0), StepWithParent(0, 0)});
  plan.ClearStack();  // empty: nothing
  EXPECT_TRUE(log.empty());
  Push(0);
  plan.SetCurrentAction(Push(1));
  plan.ClearStack();
  // Clearing logs no stop, even for the current action, so work an action does only in Stop is
  // skipped here. The current pointer is reset too, as its action is gone.
  EXPECT_EQ(log, (std::vector<std::string>{"destroy 1", "destroy 0"}));
  EXPECT_EQ(plan.StackTop(), 0);
  EXPECT_EQ(plan.CurrentAction(), nullptr);
}

TEST_F(GoapPlanTest, AbortWithACurrentActionOffTheStackStillDestroysTheStack) {
  Init({StepWithParent(-1, 0), StepWithParent(0, 0)});
  Push(0);
  // This action lives in the test's own frame, so the plan must not delete it. Its own destroy
  // entry is written only at the end of the test, after the log has been checked.
  LoggedAction loose(plan, 1, log);
  plan.SetCurrentAction(&loose);
  plan.Abort();
  EXPECT_EQ(plan.CurrentAction(), nullptr);
  EXPECT_EQ(plan.StackTop(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"destroy 0"}));  // the loose one is not stopped
}

TEST_F(GoapPlanTest, AFullStackRefusesAndDestroysTheNinthAction) {
  Init({StepWithParent(-1, 0)});
  for (uint8_t i = 0; i < kGoapMaxSteps; ++i) Push(0);
  // Push takes ownership even when it refuses, so a caller must neither use nor delete the action
  // after a false return. The single destroy entry belongs to the refused one, as the others stay
  // on the stack.
  EXPECT_FALSE(plan.Push(new LoggedAction(plan, 0, log)));
  EXPECT_EQ(plan.StackTop(), kGoapMaxSteps);
  EXPECT_EQ(log, (std::vector<std::string>{"destroy 0"}));
}

struct MotionChainCase {
  const char* name;
  int32_t grandparentStatus;
  int32_t parentStatus;
  int32_t expected;
  std::vector<std::string> calls;
};

class GoapMotionChainTest : public GoapPlanTest, public ::testing::WithParamInterface<MotionChainCase> {};

TEST_P(GoapMotionChainTest, TheOutermostAncestorIsAskedFirstAndTheFirstNonZeroEndsIt) {
  const MotionChainCase& c = GetParam();
  // Step 2 sits in slot 1 of step 1, which sits in slot 2 of step 0. Each ancestor gets the slot
  // of the child below it on the path as its code, so step 0 is asked with 2 and step 1 with 1.
  Init({StepWithParent(-1, 0), StepWithParent(0, 2), StepWithParent(1, 1)});
  Push(0, c.grandparentStatus);
  Push(1, c.parentStatus);
  Push(2, 7);  // the child's own motion is never part of its chain
  EXPECT_EQ(plan.UpdateMotionChain(0.1f, 2), c.expected);
  EXPECT_EQ(log, c.calls);
  log.clear();
  plan.ClearStack();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoapMotionChainTest,
    ::testing::Values(MotionChainCase{"AllRunning", 0, 0, 0, {"motion 0 code 2", "motion 1 code 1"}},
                      MotionChainCase{"GrandparentFails", 2, 1, 2, {"motion 0 code 2"}},
                      MotionChainCase{"ParentSucceeds", 0, 1, 1, {"motion 0 code 2", "motion 1 code 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoapPlanTest, AMotionChainStopsAtAMissingParentAndAtParentsThatLoop) {
  Init({StepWithParent(-1, 0), StepWithParent(0, 0), StepWithParent(2, 0), StepWithParent(2, 0)});
  // An ancestor without a live action is not a failure: the chain reports running and the child
  // may go on.
  EXPECT_EQ(plan.UpdateMotionChain(0.1f, 1), kGoapRunning);  // step 0 has no live action
  EXPECT_TRUE(log.empty());
  Push(2, kGoapRunning);  // step 2 names itself as its parent
  // The walk goes from step 3 to step 2 and then from step 2 to itself, so only the limit of
  // kGoapMaxSteps calls ends it.
  EXPECT_EQ(plan.UpdateMotionChain(0.1f, 3), kGoapRunning);
  EXPECT_EQ(log.size(), kGoapMaxSteps);  // bounded, never endless
  log.clear();
  plan.ClearStack();
}

TEST_F(GoapPlanTest, RemainingCostIsTheCurrentActionsCostPlusTheStepsAfterIt) {
  GoapActionSettings entries[1];
  entries[0].actionType = 0;
  entries[0].flags = GoapActionSettings::kUninterruptible;
  entries[0].baseCost = 4.0f;
  // FindSettings hands out pointers into this array, so the list and its entries must stay alive
  // while the agent uses them.
  const GoapSettingsList settings{1, entries};
  agent->SetSettings(&settings);
  Init({StepWithParent(-1, 0, 9.0f), StepWithParent(-1, 0, 1.5f), StepWithParent(-1, 0, 0.25f)});
  // The fixture's plan was never given to the agent, so the agent has no running action to price
  // and that plan keeps its 6.0.
  agent->RecomputeRemainingCost();  // no current action: unchanged
  EXPECT_FLOAT_EQ(plan.RemainingCost(), 6.0f);
  EXPECT_FALSE(agent->IsCurrentActionUninterruptible());

  auto owned = std::make_unique<GoapPlan>();
  GoapPlan& live = *owned;
  const GoapPlanStep steps[] = {StepWithParent(-1, 0, 9.0f), StepWithParent(-1, 0, 1.5f), StepWithParent(-1, 0, 0.25f)};
  live.Init(agent.get(), 0, GoapActionParams{}, 20.0f, 3, steps);
  // Moving the pointer hands over ownership but leaves the plan at its address, so the reference
  // taken above stays valid.
  agent->SetPlan(std::move(owned));
  auto* action = new LoggedAction(live, 1, log);
  live.Push(action);
  live.SetCurrentAction(action);
  // With step 1 current, the 9.0 of step 0 counts as spent and only step 2 lies ahead.
  live.SetCurrentStep(1);
  agent->RecomputeRemainingCost();
  // The running action is priced afresh from its settings, 2.0 * 4.0 = 8.0, in place of the 1.5
  // stored in its step. Adding 0.25 for step 2 gives 8.25.
  EXPECT_FLOAT_EQ(live.RemainingCost(), 2.0f * 4.0f + 0.25f);
  EXPECT_TRUE(agent->IsCurrentActionUninterruptible());
  EXPECT_EQ(agent->FindSettings(0), &entries[0]);
  EXPECT_EQ(agent->FindSettings(1), nullptr);
  agent->SetPlan(nullptr);
  EXPECT_EQ(log.back(), "destroy 1");
}

}  // namespace
