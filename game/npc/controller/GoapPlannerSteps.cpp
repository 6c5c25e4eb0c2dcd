#include "game/npc/controller/GoapPlannerSteps.h"

#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

constexpr int32_t kNotReached = 0;
constexpr int32_t kFailed = 2;

}  // namespace

std::unique_ptr<GoapPlan> LeastGoapPlannerSteps::FindPlan(GoapAgent&, int32_t, float, const WorldState&) {
  return nullptr;
}

void LeastGoapPlannerSteps::InstallPlan(GoapAgent& agent, std::unique_ptr<GoapPlan> plan) {
  if (plan == nullptr) return;
  if (GoapPlan* old = agent.Plan()) old->Abort();
  agent.SetPlan(std::move(plan));
  agent.SetFlags(static_cast<uint8_t>(agent.Flags() | GoapAgent::kPlanNeedsStart));
}

int32_t LeastGoapPlannerSteps::UpdatePlan(GoapAgent& agent, bool& restart, float dt) {
  if (restart) {
    agent.FinishPlan(kNotReached);
    restart = false;
  }
  if (agent.CommitTime() > 0.0f) agent.SetCommitTime(agent.CommitTime() - dt);
  return agent.Plan() != nullptr ? kGoapRunning : GoapAgent::kNoPlan;
}

int32_t LeastGoapPlannerSteps::StartSteps(GoapAgent&) { return kFailed; }

zyn::ServiceSlot<GoapPlannerSteps>& GoapPlannerStepsSlot() {
  static LeastGoapPlannerSteps least;
  static zyn::ServiceSlot<GoapPlannerSteps> slot(least);
  return slot;
}
