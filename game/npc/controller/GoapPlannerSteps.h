#pragma once
// What the AI controller's planning step asks of the planner: a goal's check, a plan for a
// goal from a world state, installing a plan, running and starting it, and an action graph
// that plans in the agent's place. The planner's search and plan runner answer; the least one
// finds no plans (so nothing is run or started) and runs no graphs.
//
//   GoapPlannerSteps& planner = GetGoapPlannerSteps();
//   if (planner.CheckGoal(agent, goal, priority))
//     if (auto plan = planner.FindPlan(agent, goal, -1.0f, state)) planner.InstallPlan(agent, std::move(plan));

#include <cstdint>
#include <memory>

#include "engine/core/statics/Service.h"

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
  /// Runs the controller's action graph for its instance.
  virtual void RunActionGraph(AiControllerComponent& controller) = 0;
};

/// No planner: no goal passes and no plan is found.
class LeastGoapPlannerSteps final : public GoapPlannerSteps {
 public:
  bool CheckGoal(GoapAgent&, int32_t, int32_t&) override { return false; }
  std::unique_ptr<GoapPlan> FindPlan(GoapAgent&, int32_t, float, const WorldState&) override;
  void InstallPlan(GoapAgent& agent, std::unique_ptr<GoapPlan> plan) override;
  int32_t UpdatePlan(GoapAgent& agent, bool& restart, float dt) override;
  int32_t StartSteps(GoapAgent&) override;
  void RunActionGraph(AiControllerComponent&) override {}
};

zyn::ServiceSlot<GoapPlannerSteps>& GoapPlannerStepsSlot();
inline GoapPlannerSteps& GetGoapPlannerSteps() { return GoapPlannerStepsSlot().Get(); }
