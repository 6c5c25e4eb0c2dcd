#pragma once
// A running plan: its steps, the action of the current step and the stack of live actions
// (a parent step's action stays live while its children run). The plan owns its actions.
// Steps run in order; a step's action announces itself to the actions of the steps it
// serves, and those ancestors drive its motion first.
//
//   plan.Init(&agent, goal, defaults, cost, count, steps);
//   int32_t status = plan.StartSteps();      // 0 running, 1 done, 2 failed
//   while (status == 0) status = plan.Update(dt);
//   plan.Abort();   // stops the current action and destroys every live one

#include <cstdint>

#include "game/npc/goap/GoapRecords.h"

class GoapAgent;
namespace GOAP {
class Action;
}

class GoapPlan {
 public:
  GoapPlan() = default;
  ~GoapPlan() { ClearStack(); }
  GoapPlan(const GoapPlan&) = delete;
  GoapPlan& operator=(const GoapPlan&) = delete;

  /// Starts the plan over: both costs `cost`, no current action, step 0, an empty stack; at
  /// most eight steps are kept. Destroys actions a former use left on the stack.
  void Init(GoapAgent* agent, int32_t goal, const GoapActionParams& defaultParams, float cost, uint8_t stepCount,
            const GoapPlanStep* steps);

  /// The live action carrying the step (the first from the bottom), or null.
  GOAP::Action* FindAction(uint8_t step) const;
  /// Puts a live action on top of the stack (the plan owns it); false, destroying it, when
  /// the stack is full.
  bool Push(GOAP::Action* action);
  /// Destroys every live action from the top down; no Stop is called.
  void ClearStack();
  /// Stops the current action and takes it off the stack; nothing without one.
  void StopCurrent();
  /// The motion chain of step `step`'s ancestors, outermost first: the first non-zero status.
  int32_t UpdateMotionChain(float dt, uint8_t step);
  /// StopCurrent, then ClearStack.
  void Abort();

  /// The step's action by its row's native kind, else a plain action, pushed on the stack;
  /// null when there is no room.
  GOAP::Action* CreateStepAction(uint8_t step, int32_t actionType);
  /// Announces the step to the actions of the steps above it, each once per slot; 0 when
  /// every one accepted, 2 (the current action stopped) when one refused or could not be made.
  int32_t ReportToParent(uint8_t step);
  /// Starts steps from the current one until one keeps running (0); 1 when none is left,
  /// 2 when one failed.
  int32_t StartSteps();
  /// One frame of the current step: its ancestors' motion first, then its own update; a step
  /// that ends moves the plan on. 0 running, 1 done, 2 failed.
  int32_t Update(float dt);

  GoapAgent* Agent() const { return agent_; }
  int32_t Goal() const { return goal_; }
  float TotalCost() const { return totalCost_; }
  float RemainingCost() const { return remainingCost_; }
  void SetRemainingCost(float cost) { remainingCost_ = cost; }
  GOAP::Action* CurrentAction() const { return currentAction_; }
  void SetCurrentAction(GOAP::Action* action) { currentAction_ = action; }
  uint8_t CurrentStep() const { return currentStep_; }
  void SetCurrentStep(uint8_t step) { currentStep_ = step; }
  uint8_t StepCount() const { return stepCount_; }
  uint8_t StackTop() const { return stackTop_; }
  GOAP::Action* StackEntry(uint8_t index) const { return index < kGoapMaxSteps ? stack_[index] : nullptr; }
  GoapActionParams& DefaultParams() { return defaultParams_; }
  /// Step `index`, or null beyond the step count.
  GoapPlanStep* StepAt(uint8_t index) { return index < stepCount_ ? &steps_[index] : nullptr; }
  /// The parameters record of step `index`: the plan's defaults for a top-level step (or one
  /// whose slot in its parent is out of range), else its slot in the step it serves; null
  /// beyond the step count.
  GoapActionParams* StepParams(uint8_t index);

 private:
  /// Publishes the action's parameters to the agent before one of its operations runs.
  void Publish(GOAP::Action& action) const;
  int32_t MotionChainFrom(float dt, uint8_t step, uint32_t depth);

  GoapAgent* agent_ = nullptr;
  float totalCost_ = 0.0f;
  float remainingCost_ = 0.0f;
  GOAP::Action* currentAction_ = nullptr;
  GOAP::Action* stack_[kGoapMaxSteps] = {};
  int32_t goal_ = -1;
  uint8_t currentStep_ = 0;
  uint8_t stepCount_ = 0;
  uint8_t stackTop_ = 0;
  GoapActionParams defaultParams_{};
  GoapPlanStep steps_[kGoapMaxSteps]{};
};
