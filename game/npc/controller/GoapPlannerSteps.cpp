/*
 * Answers the AI controller's planning questions by forwarding them to the agent and its plan.
 * CheckGoal and FindPlan share state: the check leaves a filled parameter record behind, and the
 * search starts from it only when the last check passed for the same agent and goal. InstallPlan
 * then hands the plan's ownership to the agent, StartSteps starts it and UpdatePlan runs it.
 * RunActionGraph works apart from these and needs no agent.
 */
#include "game/npc/controller/GoapPlannerSteps.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/actiongraph/ActionGraphServices.h"
#include "game/npc/NpcClock.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

/// The word a goal's check and the search's steps see beside their parameters.
constexpr uint32_t kNoArgument = 0;

}  // namespace

bool AgentPlannerSteps::CheckGoal(GoapAgent& agent, int32_t goal, int32_t&) {
  // Cleared first, so nothing an earlier goal's check wrote can reach this goal's plan.
  goalParams_ = GoapActionParams{};
  const bool holds = agent.TestGoal(goal, &goalParams_, kNoArgument);
  // A failed check forgets the agent, which makes a following FindPlan pass null parameters.
  checkedAgent_ = holds ? &agent : nullptr;
  checkedGoal_ = goal;
  return holds;
}

std::unique_ptr<GoapPlan> AgentPlannerSteps::FindPlan(GoapAgent& agent, int32_t goal, float costLimit,
                                                      const WorldState& start) {
  agent.PrepareSearch(&start);
  // The plan starts from what the goal's check filled in (a target, a destination...), when
  // that check was for this very goal of this agent.
  const GoapActionParams* params = checkedAgent_ == &agent && checkedGoal_ == goal ? &goalParams_ : nullptr;
  return agent.FindPlan(goal, costLimit, params, NpcNow());
}

void AgentPlannerSteps::InstallPlan(GoapAgent& agent, std::unique_ptr<GoapPlan> plan) { agent.SetPlan(std::move(plan)); }

int32_t AgentPlannerSteps::UpdatePlan(GoapAgent& agent, bool& restart, float dt) {
  // The agent takes the flag as a byte it may change, so the result is copied back to the caller's
  // bool afterwards.
  uint8_t restartFlag = restart ? 1 : 0;
  const int32_t status = agent.UpdateWithRestart(restartFlag, dt);
  restart = restartFlag != 0;
  return status;
}

int32_t AgentPlannerSteps::StartSteps(GoapAgent& agent) {
  GoapPlan* plan = agent.Plan();
  return plan != nullptr ? plan->StartSteps() : GoapAgent::kFailed;
}

void AgentPlannerSteps::RunActionGraph(AiControllerComponent& controller) {
  const zyn::StreamComponent* stream = zyn::GetStreamComponent(controller.instance);
  if (controller.data == nullptr || stream == nullptr) return;
  const zyn::GraphDataRef graph = zyn::ActionGraphServicesSlot().Get().FindGraphData(controller.data->actionGraph);
  if (graph.header == nullptr) return;
  zyn::ActionGraphManager::Get().RunGraphOnce(graph, static_cast<int32_t>(stream->currentUnitId),
                                              controller.instance->uniqueId);
}

zyn::ServiceSlot<GoapPlannerSteps>& GoapPlannerStepsSlot() {
  static AgentPlannerSteps planner;
  static zyn::ServiceSlot<GoapPlannerSteps> slot(planner, zyn::ServiceDefault::kReal);
  return slot;
}
