// The AI controller's planning step: the plan runs while the NPC thinks, a due replan picks
// the goal by priority (urgent goals at once) and asks the planner for a plan, at most three
// unforced plans per game-time step over all controllers, and the waiting plan's first action
// starts. An action graph may plan in the agent's place through its two nodes.
#include <bit>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/controller/AiControllerData.h"
#include "game/npc/controller/GoapPlannerSteps.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapSettings.h"
#include "game/npc/goap/WorldState.h"
#include "game/npc/statecontrol/NpcStateHandlers.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

/// Unforced plans allowed per game-time step over all controllers.
constexpr uint32_t kPlansPerStep = 3;
/// What a plan ended on the controller's behalf reports: not reached.
constexpr int32_t kPlanAbandoned = 0;
/// Passes of StartPlan.
constexpr int kStartPasses = 2;
/// No cost bound on a search.
constexpr float kAnyCost = -1.0f;

AiPlanningCounts g_counts;
// The world state an action graph's planning works from, filled when it opens.
WorldState g_graphState;

bool HasFlag(const GoapAgent& agent, uint8_t flag) { return (agent.Flags() & flag) != 0; }
void SetFlag(GoapAgent& agent, uint8_t flag, bool on) {
  agent.SetFlags(static_cast<uint8_t>(on ? agent.Flags() | flag : agent.Flags() & ~flag));
}

// The goal row of a settings entry, null when the agent's domain has no such goal.
const GoapGoalRow* RowOf(const GoapAgent& agent, int32_t goal) {
  return agent.Definition() != nullptr ? agent.Definition()->Goal(goal) : nullptr;
}

bool Satisfied(const GoapAgent& agent, const WorldState& state, const GoapGoalRow& row) {
  return WorldState::Holds(state, agent.Definition()->keys, row.fact);
}

// The settings entry the scan takes: the first of the highest priority, an urgent one at once;
// -1 when none is on, untried and not yet satisfied.
int32_t NextCandidate(const GoapAgent& agent, const GoapSettings& settings, const WorldState& state,
                      const std::vector<bool>& tried, bool* urgent) {
  int32_t best = -1;
  *urgent = false;
  for (uint32_t i = 0; i < settings.goalCount; ++i) {
    const GoapGoalSettings& entry = settings.goals[i];
    if (entry.goal < 0 || tried[i] || !agent.IsGoalEnabled(entry.goal)) continue;
    const GoapGoalRow* row = RowOf(agent, entry.goal);
    if (row == nullptr || Satisfied(agent, state, *row)) continue;
    if (row->urgent != 0) {
      *urgent = true;
      return static_cast<int32_t>(i);
    }
    if (best < 0 || entry.priority > settings.goals[best].priority) best = static_cast<int32_t>(i);
  }
  return best;
}

// The plan's goal is still one the agent may pursue.
bool PlanGoalOn(const GoapAgent& agent, const GoapPlan& plan) { return agent.IsGoalEnabled(plan.Goal()); }

void Install(AiControllerComponent& controller, std::unique_ptr<GoapPlan> plan, int32_t priority) {
  g_counts.goalsPursued |= plan->Goal() >= 0 && plan->Goal() < 32 ? 1u << plan->Goal() : 0u;
  controller.planPriority = priority;
  GetGoapPlannerSteps().InstallPlan(*controller.agent, std::move(plan));
}

}  // namespace

AiPlanningCounts& GetAiPlanningCounts() { return g_counts; }

void LogAiPlanningSummary() {
  zyn::Log("[NPC] planning: plans %u (unforced %u, forced %u, refused by the per-step cap %u), steps started %u, "
           "goals pursued %d",
           g_counts.unforced + g_counts.forced, g_counts.unforced, g_counts.forced, g_counts.refusedByCap,
           g_counts.stepsStarted, std::popcount(g_counts.goalsPursued));
}

std::unique_ptr<GoapPlan> SelectGoalAndPlan(AiControllerComponent& controller, const WorldState& state,
                                            int32_t& priority) {
  GoapAgent& agent = *controller.agent;
  const GoapSettings* settings = controller.Settings();
  if (settings == nullptr || agent.Definition() == nullptr) return nullptr;
  GoapPlannerSteps& planner = GetGoapPlannerSteps();
  std::vector<bool> tried(settings->goalCount, false);
  std::unique_ptr<GoapPlan> result;
  int32_t resultPriority = 0;
  for (;;) {
    bool urgent = false;
    const int32_t index = NextCandidate(agent, *settings, state, tried, &urgent);
    if (index < 0) break;
    const GoapGoalSettings& entry = settings->goals[index];
    if (result != nullptr && !urgent && entry.priority < resultPriority) break;
    const GoapPlan* current = agent.Plan();
    const int32_t currentPriority = controller.planPriority;
    if (current != nullptr && !urgent && entry.priority < currentPriority && PlanGoalOn(agent, *current)) break;
    tried[static_cast<size_t>(index)] = true;
    int32_t h = entry.priority;
    if (urgent) {
      if (!planner.CheckGoal(agent, entry.goal, h)) continue;
      if (result != nullptr && h < resultPriority) continue;
    }
    if (current != nullptr) {
      if (h < currentPriority && PlanGoalOn(agent, *current)) continue;
      if (entry.goal == current->Goal() && agent.IsCurrentActionUninterruptible()) continue;
    }
    if (!urgent && !planner.CheckGoal(agent, entry.goal, h)) continue;
    const float costLimit = current != nullptr && entry.goal == current->Goal() ? current->RemainingCost() : kAnyCost;
    std::unique_ptr<GoapPlan> plan = planner.FindPlan(agent, entry.goal, costLimit, state);
    if (plan == nullptr) continue;
    // Of equal priority the earlier plan stays unless the new one is cheaper.
    if (result != nullptr && h == resultPriority && result->TotalCost() <= plan->TotalCost()) continue;
    result = std::move(plan);
    resultPriority = h;
  }
  priority = resultPriority;
  return result;
}

bool TryReplan(AiControllerComponent& controller, const WorldState& state, bool force) {
  GoapAgent& agent = *controller.agent;
  if (!force && agent.CommitTime() > 0.0f) return false;
  if (HasFlag(agent, GoapAgent::kBusy)) return false;
  const uint32_t now = NpcNow();
  g_counts.stepAttempts = g_counts.stepTime == now ? g_counts.stepAttempts + 1 : 1;
  g_counts.stepTime = now;
  if (!force && g_counts.stepAttempts > kPlansPerStep) {
    ++g_counts.refusedByCap;
    return false;
  }
  agent.SetCommitTime(controller.replanInterval);
  SetFlag(agent, GoapAgent::kBusy, true);
  int32_t priority = 0;
  std::unique_ptr<GoapPlan> plan = SelectGoalAndPlan(controller, state, priority);
  SetFlag(agent, GoapAgent::kBusy, false);
  if (plan == nullptr) return false;
  ++(force ? g_counts.forced : g_counts.unforced);
  Install(controller, std::move(plan), priority);
  return true;
}

std::unique_ptr<GoapPlan> PlanForGoal(AiControllerComponent& controller, const WorldState& state, int32_t goal,
                                      int32_t& priority) {
  GoapAgent& agent = *controller.agent;
  priority = controller.graphPriority--;
  const GoapGoalRow* row = RowOf(agent, goal);
  if (!agent.IsGoalEnabled(goal) || row == nullptr || Satisfied(agent, state, *row)) return nullptr;
  GoapPlannerSteps& planner = GetGoapPlannerSteps();
  if (!planner.CheckGoal(agent, goal, priority)) return nullptr;
  return planner.FindPlan(agent, goal, kAnyCost, state);
}

void AiControllerComponent::Update(float dt) {
  const bool thinks = npc != nullptr ? !npc->dead && npc->active && NpcNow() >= npc->nextThinkTime
                                     : (instance->flags & zyn::Instance::kDisabled) == 0;
  if (!thinks) {
    if (agent->Plan() != nullptr && (abortPlanPending || (npc != nullptr && npc->dead))) agent->FinishPlan(kPlanAbandoned);
    return;
  }
  if (abortPlanPending) agent->FinishPlan(kPlanAbandoned);
  const int32_t status = GetGoapPlannerSteps().UpdatePlan(*agent, replanRequested, dt);
  const bool planEnded = status != kGoapRunning && status != GoapAgent::kNoPlan;
  if (planEnded && agent->CommitTime() > 0.0f) agent->SetCommitTime(0.0f);
  Replan(false);
  if (HasFlag(*agent, GoapAgent::kPlanNeedsStart)) StartPlan();
}

void AiControllerComponent::Replan(bool force) {
  if (abortPlanPending) {
    agent->FinishPlan(kPlanAbandoned);
    abortPlanPending = false;
  }
  if (npc == nullptr || npc->IsControlLocked()) return;
  WorldState state{};
  npc->FillWorldState(state);
  if (data->graphDrives != 0) {
    if (zyn::GetStreamComponent(instance) != nullptr) GetGoapPlannerSteps().RunActionGraph(*this);
    if (graphPlanMade != 0) {
      graphPlanMade = 0;
    } else if (graphPlanning != 0) {  // the graph's planning ended without a plan
      SetFlag(*agent, GoapAgent::kBusy, false);
      SetFlag(*agent, GoapAgent::kGraphPlanning, false);
      graphPlanning = 0;
    }
    return;
  }
  TryReplan(*this, state, force);
}

bool AiControllerComponent::StartPasses() {
  for (int pass = 0; pass < kStartPasses; ++pass) {
    if (!HasFlag(*agent, GoapAgent::kPlanNeedsStart)) Replan(true);
    if (!HasFlag(*agent, GoapAgent::kPlanNeedsStart)) continue;
    SetFlag(*agent, GoapAgent::kPlanNeedsStart, false);
    agent->SetCommitTime(replanInterval);
    const int32_t status = GetGoapPlannerSteps().StartSteps(*agent);
    if (status == kGoapRunning) {
      ++g_counts.stepsStarted;
      return true;
    }
    agent->FinishPlan(status);
  }
  return false;
}

void AiControllerComponent::StartPlan() {
  if (StartPasses() || agent->FactCount() == 0) return;
  // What the agent remembers (failed steps among it) may be what keeps every plan from
  // starting: it forgets it all and tries twice more, once.
  agent->ExpireFacts(NpcNow());
  StartPasses();
}

void AiControllerComponent::StartGraphPlanning() {
  if (graphPlanning != 0) return;
  graphPlanMade = 0;
  // The fill comes first even for a busy agent: it also renews the NPC's target choice,
  // whether or not a graph plans this time.
  g_graphState = WorldState{};
  if (npc != nullptr) npc->FillWorldState(g_graphState);
  if (HasFlag(*agent, GoapAgent::kBusy)) return;
  SetFlag(*agent, GoapAgent::kBusy, true);
  SetFlag(*agent, GoapAgent::kGraphPlanning, true);
  graphPriority = kGraphFirstPriority;
  graphPlanning = 1;
}

int32_t AiControllerComponent::CheckGoalFromGraph(int32_t goal) {
  constexpr int32_t kNeither = 0, kPursued = 1, kInstalled = 2;
  const GoapPlan* current = agent->Plan();
  bool pursued = false;
  if (current != nullptr && current->Goal() == goal) {
    if (current->CurrentAction() == nullptr || agent->IsCurrentActionUninterruptible()) return kPursued;
    pursued = true;
  }
  if (graphPlanning == 0) return pursued ? kPursued : kNeither;
  int32_t priority = 0;
  std::unique_ptr<GoapPlan> plan = PlanForGoal(*this, g_graphState, goal, priority);
  if (plan == nullptr) return pursued ? kPursued : kNeither;
  if (pursued && current->TotalCost() <= plan->TotalCost()) return kPursued;
  Install(*this, std::move(plan), priority);
  SetFlag(*agent, GoapAgent::kBusy, false);
  SetFlag(*agent, GoapAgent::kGraphPlanning, false);
  graphPlanMade = 1;
  graphPlanning = 0;
  return kInstalled;
}

void npc_handlers::ThinkNow_Enter(zyn::StateControl* ctx) {
  AiControllerComponent* controller = GetInstanceAiController(ctx->owner);
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (controller != nullptr) controller->Update(npc != nullptr ? npc->lastFrameTime : 0.0f);
}

void UpdateAllAiControllers(float dt) {
  zyn::RunComponentPass(&AiControllerComponentArray(), zyn::ComponentPass::kSecond, dt);
}
