#include "game/npc/goap/GoapAgent.h"

#include "game/npc/goap/GoapPlan.h"

void GoapAgent::FinishPlan(int32_t result) {
  if (plan_ != nullptr) {
    lastGoal_ = plan_->Goal();
    lastSucceeded_ = result == kGoapSucceeded || result == kNoPlan ? 1 : 0;
    plan_->Abort();
    plan_.reset();
    flags_ = static_cast<uint8_t>(flags_ & ~kPlanNeedsStart);
  }
  if (commitTime_ > 0.0f) commitTime_ = 0.0f;
}
