// The two nodes through which an action graph plans for its own NPC in the planner's place
// (the AI controller runs such a graph once at each of its planning steps): one opens the
// planning, the other asks for a goal and says whether a new plan was made for it.
//
//   262 AGNPCPlannerCheckGoal
//   263 AGNPCPlannerStart

#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"

namespace zyn::nodes {

namespace {

// The AI controller of the graph's own NPC, or null.
AiControllerComponent* OwnNpcController(const ActionGraphNode& node) {
  const Instance* owner = node.GetOwnerInstance();
  return GetInstanceNpcComponent(owner) != nullptr ? GetInstanceAiController(owner) : nullptr;
}

}  // namespace

/// Opens the planning of the graph's NPC on its first update, then fires; it runs once.
class AGNPCPlannerStart final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGNPCPlannerStart(ActionGraphInstance& graph, int32_t typeId, const uint8_t*) : ActionGraphNode(graph, typeId, 0, 1) {
    StartUpdates();
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateUpdate) return;
    StopUpdates();
    AiControllerComponent* controller = OwnNpcController(*this);
    if (controller == nullptr) return;
    controller->StartGraphPlanning();
    Signal(*this, 0);
  }
};

/// Asks the graph's NPC to plan for a goal: output 0 a new plan was made for it, output 1 the
/// NPC pursues it already, output 2 neither.
class AGNPCPlannerCheckGoal final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr uint32_t kNewPlan = 0, kCurrentPlan = 1, kNotPlanned = 2;
  AGNPCPlannerCheckGoal(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3) {
    BindSignalInput(0);
    // The record is loaded data, read in place: input 1 writes the node's own copy of the goal.
    BindUnsignedInput(1, &goal_, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    AiControllerComponent* controller = OwnNpcController(*this);
    if (controller == nullptr) return;
    static constexpr uint32_t kOutputOfAnswer[] = {kNotPlanned, kCurrentPlan, kNewPlan};
    const int32_t answer = controller->CheckGoalFromGraph(static_cast<int32_t>(goal_));
    if (answer >= 0 && answer < 3) Signal(*this, kOutputOfAnswer[answer]);
  }

 private:
  uint32_t goal_ = 0;
};

namespace {

const int32_t kNpcPlannerRegistered[] = {
    Add<AGNPCPlannerCheckGoal>(262),
    Add<AGNPCPlannerStart>(263),
};

}  // namespace

}  // namespace zyn::nodes
