/*
 * Manages a plan's steps and the live actions it owns. Actions enter through Push and leave
 * through StopCurrent or ClearStack, which also drop the current-action pointer before the object
 * dies. Motion and parameters are found by following each step's parent link towards the top-level
 * step.
 */
#include "game/npc/goap/GoapPlan.h"

#include <algorithm>

#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"

void GoapPlan::Init(GoapAgent* agent, int32_t goal, const GoapActionParams& defaultParams, float cost, uint8_t stepCount,
                    const GoapPlanStep* steps) {
  // Must come first, while the stack still describes the former use. Those actions are deleted
  // without Stop, so call Abort beforehand if they need it.
  ClearStack();
  agent_ = agent;
  goal_ = goal;
  totalCost_ = cost;
  remainingCost_ = cost;
  currentAction_ = nullptr;
  currentStep_ = 0;
  stepCount_ = std::min<uint8_t>(stepCount, static_cast<uint8_t>(kGoapMaxSteps));
  defaultParams_ = defaultParams;
  // `steps` must hold at least the clamped count: of 12 steps the first eight are copied. A null
  // pointer copies none and leaves an empty plan.
  std::copy_n(steps, steps != nullptr ? stepCount_ : 0, steps_);
  if (steps == nullptr) stepCount_ = 0;
}

GOAP::Action* GoapPlan::FindAction(uint8_t step) const {
  for (uint8_t i = 0; i < stackTop_; ++i) {
    if (stack_[i] != nullptr && stack_[i]->Step() == step) return stack_[i];
  }
  return nullptr;
}

bool GoapPlan::Push(GOAP::Action* action) {
  if (action == nullptr) return false;
  if (stackTop_ >= kGoapMaxSteps) {
    delete action;
    return false;
  }
  stack_[stackTop_++] = action;
  return true;
}

void GoapPlan::ClearStack() {
  while (stackTop_ > 0) {
    --stackTop_;
    GOAP::Action* action = stack_[stackTop_];
    stack_[stackTop_] = nullptr;
    if (action == currentAction_) currentAction_ = nullptr;
    delete action;
  }
}

void GoapPlan::StopCurrent() {
  GOAP::Action* current = currentAction_;
  // Cleared before Stop runs, so a nested call to StopCurrent returns at once.
  currentAction_ = nullptr;
  if (current == nullptr) return;
  uint8_t index = 0;
  while (index < stackTop_ && stack_[index] != current) ++index;
  // An action that is not on the stack is not owned here, so it is neither stopped nor deleted.
  if (index == stackTop_) return;
  Publish(*current);
  current->Stop();
  const uint8_t top = static_cast<uint8_t>(stackTop_ - 1);
  // The top action fills the gap: A, B, C with B stopped becomes A, C. Stack order therefore need
  // not follow step order.
  stack_[index] = index == top ? nullptr : stack_[top];
  stack_[top] = nullptr;
  stackTop_ = top;
  delete current;
}

int32_t GoapPlan::UpdateMotionChain(float dt, uint8_t step) { return MotionChainFrom(dt, step, 0); }

int32_t GoapPlan::MotionChainFrom(float dt, uint8_t step, uint32_t depth) {
  const GoapPlanStep* own = StepAt(step);
  // A chain longer than the plan can only come from steps whose parents loop.
  if (own == nullptr || own->parent < 0 || depth >= kGoapMaxSteps) return kGoapRunning;
  const auto parentStep = static_cast<uint8_t>(own->parent);
  GOAP::Action* parent = FindAction(parentStep);
  // A parent without a live action ends the walk, so ancestors further out are not driven either.
  if (parent == nullptr) return kGoapRunning;
  // Recursing first gives the outermost-first order: for step 2 under 1 under 0, action 0 moves
  // before action 1. A status other than running skips the inner ones.
  const int32_t outer = MotionChainFrom(dt, parentStep, depth + 1);
  if (outer != kGoapRunning) return outer;
  Publish(*parent);
  return parent->UpdateMotion(dt, own->slotInParent);
}

void GoapPlan::Abort() {
  // Has to precede ClearStack, which would delete the current action without stopping it.
  StopCurrent();
  ClearStack();
}

void GoapPlan::Publish(GOAP::Action& action) const {
  if (agent_ != nullptr) agent_->PublishParams(action);
}

GoapActionParams* GoapPlan::StepParams(uint8_t index) {
  GoapPlanStep* step = StepAt(index);
  if (step == nullptr) return nullptr;
  GoapPlanStep* parent = step->parent >= 0 ? StepAt(static_cast<uint8_t>(step->parent)) : nullptr;
  // The result points into the plan, so writes change it directly. A step with parent 0 and slot 1
  // gets steps_[0].childParams[1].
  if (parent == nullptr || step->slotInParent >= kGoapParamSlots) return &defaultParams_;
  return &parent->childParams[step->slotInParent];
}
