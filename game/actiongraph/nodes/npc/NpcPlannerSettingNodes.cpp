// The nodes that switch an NPC's planner goals and actions on and off and hand it other GOAP
// settings. A goal or action the NPC's settings do not list changes nothing and fires nothing.
//
//   247 AGNPCEnableAction          248 AGNPCEnableGoal          271 AGNPCSetGoapSettings

#include "engine/core/Ptr32.h"
#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapSettings.h"

namespace zyn::nodes {

namespace {

bool ListsGoal(const GoapSettings& settings, int32_t goal) {
  const GoapGoalSettings* goals = settings.goals.Get();
  for (uint32_t i = 0; goals != nullptr && i < settings.goalCount; ++i)
    if (goals[i].goal == goal) return true;
  return false;
}

bool ListsAction(const GoapSettings& settings, int32_t action) {
  const GoapActionSettings* actions = settings.actions.Get();
  for (uint32_t i = 0; actions != nullptr && i < settings.actionCount && actions[i].actionType >= 0; ++i)
    if (actions[i].actionType == action) return true;
  return false;
}

/// The NPC's controller with its agent and settings, or null.
AiControllerComponent* PlanningController(const NpcComponent& npc) {
  AiControllerComponent* controller = GetInstanceAiController(npc.instance);
  return controller != nullptr && controller->Agent() != nullptr && controller->Settings() != nullptr ? controller
                                                                                                         : nullptr;
}

constexpr const char* kGoalReplanReason = "ActionGraph node Npc_EnableGoal forced a re-plan";
constexpr const char* kActionReplanReason = "ActionGraph node Npc_EnableAction forced a re-plan";

}  // namespace

/// Keeps a goal of the NPC's planner in planning (input 2 true) or out of it; input 3 asks
/// for a new plan at once.
class AGNPCEnableGoal final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  AGNPCEnableGoal(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 4, 1, 1, Read<uint32_t>(data, 4)), goal_(Read<int32_t>(data, 12)) {
    BindSignalInput(0);
    BindBoolInput(2, &enable_, Flag(data, 8));
    BindBoolInput(3, &replan_, Flag(data, 9));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    AiControllerComponent* controller = npc != nullptr ? PlanningController(*npc) : nullptr;
    if (controller == nullptr || !ListsGoal(*controller->Settings(), goal_)) return;
    controller->Agent()->SetGoalEnabled(goal_, enable_ != 0);
    if (replan_ != 0) ReplanNpc(*npc, kGoalReplanReason);
    Signal(*this, 0);
  }

 private:
  int32_t goal_ = 0;
  uint8_t enable_ = 0;
  uint8_t replan_ = 0;
};

/// As the goal node for an action of the planner; input 4 also forgets what the planner
/// remembers of the action.
class AGNPCEnableAction final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  AGNPCEnableAction(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 5, 1, 1, Read<uint32_t>(data, 4)), action_(Read<int32_t>(data, 12)) {
    BindSignalInput(0);
    BindBoolInput(2, &enable_, Flag(data, 8));
    BindBoolInput(3, &replan_, Flag(data, 9));
    BindBoolInput(4, &forget_, Flag(data, 10));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    AiControllerComponent* controller = npc != nullptr ? PlanningController(*npc) : nullptr;
    if (controller == nullptr || !ListsAction(*controller->Settings(), action_)) return;
    GoapAgent& agent = *controller->Agent();
    agent.SetActionEnabled(action_, enable_ != 0);
    if (forget_ != 0) agent.Forget(action_);
    if (replan_ != 0) ReplanNpc(*npc, kActionReplanReason);
    Signal(*this, 0);
  }

 private:
  int32_t action_ = 0;
  uint8_t enable_ = 0;
  uint8_t replan_ = 0;
  uint8_t forget_ = 0;
};

/// Hands the NPC's controller the settings record of the data: its plan ends, the settings
/// apply and it plans again within half a second. Without a record nothing happens.
class AGNPCSetGoapSettings final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGNPCSetGoapSettings(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 2, 1, 1, Read<uint32_t>(data, 4)),
        settings_(Ptr32<const GoapSettings>::FromWord(Read<uint32_t>(data, 8)).Get()) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    AiControllerComponent* controller = npc != nullptr ? GetInstanceAiController(npc->instance) : nullptr;
    if (controller == nullptr || settings_ == nullptr) return;
    controller->SetGoapSettings(settings_);
    Signal(*this, 0);
  }

 private:
  const GoapSettings* settings_ = nullptr;
};

namespace {

const int32_t kNpcPlannerSettingsRegistered[] = {
    Add<AGNPCEnableAction>(247),
    Add<AGNPCEnableGoal>(248),
    Add<AGNPCSetGoapSettings>(271),
};

}  // namespace

}  // namespace zyn::nodes
