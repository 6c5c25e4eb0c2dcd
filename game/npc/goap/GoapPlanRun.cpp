// Running a plan: its steps' actions are started, updated and stopped in order, announced to
// the steps they serve, and the agent finishes the plan when it ends.
#include <memory>
#include <utility>

#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapKindRegistry.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

constexpr int32_t kStepFailed = GoapAgent::kFailed;

}  // namespace

GOAP::Action* GoapPlan::CreateStepAction(uint8_t step, int32_t actionType) {
  return CreatePlanAction(*this, step, actionType);
}

// Walks up from the step and tells each ancestor's action which parameter slot is being served.
// The search places children before their parents, so a parent's action may have to be created
// here, ahead of its own turn.
int32_t GoapPlan::ReportToParent(uint8_t step) {
  // A walk longer than the plan could only come from steps whose parents loop.
  for (uint32_t walked = 0; walked < kGoapMaxSteps; ++walked) {
    const GoapPlanStep* own = StepAt(step);
    if (own == nullptr || own->parent < 0) return kGoapRunning;
    const auto parentStep = static_cast<uint8_t>(own->parent);
    GoapPlanStep* parent = StepAt(parentStep);
    if (parent == nullptr || own->slotInParent >= kGoapParamSlots) return kGoapRunning;
    GOAP::Action* parentAction = FindAction(parentStep);
    if (parentAction == nullptr) parentAction = CreateStepAction(parentStep, parent->actionType);
    if (parentAction == nullptr) return kStepFailed;
    const uint32_t bit = 1u << own->slotInParent;
    // A set bit means an earlier walk announced this slot and went on to the ancestors, so OnEvent
    // is not repeated. Slot 2, for example, is bit 1u << 2, or 4.
    if ((parent->announcedMask & bit) != 0) return kGoapRunning;
    parent->announcedMask |= bit;
    Publish(*parentAction);
    if (parentAction->OnEvent(own->slotInParent) != kGoapRunning) {
      StopCurrent();
      return kStepFailed;
    }
    step = parentStep;
  }
  return kGoapRunning;
}

namespace {

/// The native action kind of a row of the agent's definition, -1 for none.
int32_t NativeActionKind(const GoapAgent* agent, int32_t actionType) {
  const GoapAgentDefinition* definition = agent != nullptr ? agent->Definition() : nullptr;
  const GoapActionRow* row = definition != nullptr ? definition->Row(actionType) : nullptr;
  return row != nullptr ? row->nativeClass : -1;
}

}  // namespace

// Starts steps from currentStep_ on until one stays running. A step whose Start succeeds at once
// ends here and the next one starts in the same call, so kGoapSucceeded means no step is left.
int32_t GoapPlan::StartSteps() {
  if (agent_ != nullptr) agent_->SetFlags(static_cast<uint8_t>(agent_->Flags() & ~GoapAgent::kPlanNeedsStart));
  while (currentStep_ < stepCount_) {
    GoapPlanStep& step = steps_[currentStep_];
    GOAP::Action* action = FindAction(currentStep_);
    if (action == nullptr) action = CreateStepAction(currentStep_, step.actionType);
    if (action == nullptr) return kStepFailed;
    // Set before the announcement, because ReportToParent calls StopCurrent when an ancestor's
    // action does not answer kGoapRunning.
    currentAction_ = action;
    if (ReportToParent(currentStep_) != kGoapRunning) return kStepFailed;
    step.status = kGoapRunning;
    Publish(*action);
    const int32_t status = action->Start();
    if (status == kGoapRunning) {
      const GoapActionSettings* settings = agent_ != nullptr ? agent_->FindSettings(step.actionType) : nullptr;
      // The commit time is raised but not lowered: with 0.5 left a commitValue of 2 sets 2, with 3
      // left it stays 3.
      if (settings != nullptr && settings->commitValue > 0.0f && settings->commitValue > agent_->CommitTime())
        agent_->SetCommitTime(settings->commitValue);
      return kGoapRunning;
    }
    step.status = status;
    CountGoapStepEnd(NativeActionKind(agent_, step.actionType), status);
    StopCurrent();
    if (status != kGoapSucceeded) return kStepFailed;
    ++currentStep_;
  }
  return kGoapSucceeded;
}

int32_t GoapPlan::Update(float dt) {
  GOAP::Action* action = currentAction_;
  if (action == nullptr || currentStep_ >= stepCount_) return kStepFailed;
  // The motion chain runs first. If it ends the step or the current action changes during it, the
  // action held above is not updated.
  int32_t status = UpdateMotionChain(dt, currentStep_);
  if (status == kGoapRunning && currentAction_ == action) {
    Publish(*action);
    status = action->Update(dt);
  }
  if (status == kGoapRunning) return currentAction_ != nullptr ? kGoapRunning : kStepFailed;
  steps_[currentStep_].status = status;
  CountGoapStepEnd(NativeActionKind(agent_, steps_[currentStep_].actionType), status);
  StopCurrent();
  if (status != kGoapSucceeded) return kStepFailed;
  ++currentStep_;
  // The next step starts within this same update. With 3 steps, ending step 2 makes currentStep_ 3
  // and the plan succeeds.
  return currentStep_ < stepCount_ ? StartSteps() : kGoapSucceeded;
}

// A null plan leaves the current one running. A new plan is stored but not started: until
// StartSteps clears kPlanNeedsStart, GoapAgent::Update reports it as running without updating it.
void GoapAgent::SetPlan(std::unique_ptr<GoapPlan> plan) {
  if (plan == nullptr) return;
  if (plan_ != nullptr) plan_->Abort();
  const GoapGoalRow* goal = definition_ != nullptr ? definition_->Goal(plan->Goal()) : nullptr;
  if (goal != nullptr && goal->nativeKind >= 0 && static_cast<uint32_t>(goal->nativeKind) < kGoapGoalKinds)
    ++GetGoapKindCounts().plans[goal->nativeKind];
  plan_ = std::move(plan);
  flags_ |= kPlanNeedsStart;
}

// The two planning flags are cleared even when the plan is null and SetPlan keeps the old one.
void GoapAgent::SetPlanQuiet(std::unique_ptr<GoapPlan> plan) {
  SetPlan(std::move(plan));
  flags_ = static_cast<uint8_t>(flags_ & ~(kBusy | kGraphPlanning));
}

void GoapAgent::FinishPlan(int32_t result) {
  if (plan_ != nullptr) {
    // The goal is read from the plan before reset destroys it.
    lastGoal_ = plan_->Goal();
    lastSucceeded_ = result == kGoapSucceeded || result == kNoPlan ? 1 : 0;
    plan_->Abort();
    plan_.reset();
    flags_ = static_cast<uint8_t>(flags_ & ~kPlanNeedsStart);
  }
  if (commitTime_ > 0.0f) commitTime_ = 0.0f;
}

int32_t GoapAgent::Update(float dt) {
  // This counts down without a plan too and can end below zero: 0.1 less a dt of 0.25 leaves
  // -0.15, which then stays.
  if (commitTime_ > 0.0f) commitTime_ -= dt;
  if (plan_ == nullptr) return kNoPlan;
  if ((flags_ & kPlanNeedsStart) != 0) return kGoapRunning;
  const int32_t status = plan_->Update(dt);
  if (status != kGoapRunning) FinishPlan(status);
  return status;
}

// A set flag drops the plan first, so Update finds none and this call returns kNoPlan.
int32_t GoapAgent::UpdateWithRestart(uint8_t& restartFlag, float dt) {
  if (restartFlag != 0) {
    FinishPlan(kGoapRunning);
    restartFlag = 0;
  }
  return Update(dt);
}
