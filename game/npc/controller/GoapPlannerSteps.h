#pragma once
// What the AI controller's planning step asks of the planner: a goal's check, a plan for a
// goal from a world state, installing a plan, running and starting it, and an action graph
// that plans in the agent's place. The default answers through the agent's search and plan
// runner; tests put a scripted planner in its place.
//
//   GoapPlannerSteps& planner = GetGoapPlannerSteps();
//   if (planner.CheckGoal(agent, goal, priority))
//     if (auto plan = planner.FindPlan(agent, goal, -1.0f, state)) planner.InstallPlan(agent, std::move(plan));

#include <cstdint>
#include <memory>

#include "engine/core/statics/Service.h"
#include "game/npc/goap/GoapRecords.h"

class AiControllerComponent;
class GoapAgent;
class GoapPlan;
struct WorldState;

class GoapPlannerSteps {
 public:
  virtual ~GoapPlannerSteps() = default;
  /// True when the agent may pursue the goal now; the check may change its priority.
  virtual bool CheckGoal(GoapAgent& agent, int32_t goal, int32_t& priority) = 0;
  /// A plan that brings the goal about from `start`, cheaper than `costLimit` (negative: any).
  virtual std::unique_ptr<GoapPlan> FindPlan(GoapAgent& agent, int32_t goal, float costLimit, const WorldState& start) = 0;
  /// The old plan aborted and destroyed, `plan` the agent's, waiting for its start.
  virtual void InstallPlan(GoapAgent& agent, std::unique_ptr<GoapPlan> plan) = 0;
  /// One frame of the plan (a set `restart` first ends it, and is cleared): 0 running, 1
  /// reached, 2 failed, 4 no plan; any end finishes the plan. A running wait counts down.
  virtual int32_t UpdatePlan(GoapAgent& agent, bool& restart, float dt) = 0;
  /// Starts the plan's next action: 0 running, 1 every step done, 2 failed.
  virtual int32_t StartSteps(GoapAgent& agent) = 0;
  /// Runs the controller's action graph for its instance (one with a stream component).
  virtual void RunActionGraph(AiControllerComponent& controller) = 0;
};

/// The agent's own search and plan runner; a graph-driven controller's graph (its definition
/// names it by resource id) is built for the controller's instance, stepped once and destroyed
/// through the shared action-graph manager.
class AgentPlannerSteps final : public GoapPlannerSteps {
 public:
  bool CheckGoal(GoapAgent& agent, int32_t goal, int32_t& priority) override;
  std::unique_ptr<GoapPlan> FindPlan(GoapAgent& agent, int32_t goal, float costLimit, const WorldState& start) override;
  void InstallPlan(GoapAgent& agent, std::unique_ptr<GoapPlan> plan) override;
  int32_t UpdatePlan(GoapAgent& agent, bool& restart, float dt) override;
  int32_t StartSteps(GoapAgent& agent) override;
  void RunActionGraph(AiControllerComponent& controller) override;

 private:
  GoapActionParams goalParams_{};          ///< the goal parameter record the last check filled
  const GoapAgent* checkedAgent_ = nullptr;  ///< whose goal passed that check; null: none did
  int32_t checkedGoal_ = -1;                ///< the goal that check was for
};

zyn::ServiceSlot<GoapPlannerSteps>& GoapPlannerStepsSlot();
inline GoapPlannerSteps& GetGoapPlannerSteps() { return GoapPlannerStepsSlot().Get(); }
