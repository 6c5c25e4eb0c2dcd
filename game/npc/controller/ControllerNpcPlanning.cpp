// What the NPC code asks of its AI controller between planning steps: a replan (the running
// plan makes way at the controller's next step, which may then plan at once), and the delay
// before the controller reacts to what the NPC heard or saw.
#include <algorithm>

#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/npc/threat/NpcPlanning.h"

namespace {

class ControllerNpcPlanning final : public NpcPlanning {
 public:
  // The reason is only carried along.
  void RequestReplan(NpcComponent& npc, bool force, const char*) override {
    if (!force && npc.usedObjects.count > 0 && (npc.usedObjects.entries[0].flags & NpcUsedObject::kKeepBusy) != 0)
      return;
    if (npc.stateControl == nullptr || npc.stateControl->Controller(0) == nullptr) npc.AbortRequests(0);
    AiControllerComponent* controller = GetInstanceAiController(npc.instance);
    if (controller == nullptr || controller->Agent() == nullptr) return;
    // A step its settings keep from being interrupted holds unless the replan is forced.
    if (!force && controller->Agent()->IsCurrentActionUninterruptible()) return;
    controller->replanRequested = true;
  }
  void RaiseReactionDelay(NpcComponent& npc, float seconds) override {
    if (AiControllerComponent* controller = GetInstanceAiController(npc.instance))
      controller->reactionDelay = std::max(controller->reactionDelay, seconds);
  }
  void ClearReactionDelay(NpcComponent& npc) override {
    if (AiControllerComponent* controller = GetInstanceAiController(npc.instance)) controller->reactionDelay = 0.0f;
  }
};

}  // namespace

zyn::ServiceSlot<NpcPlanning>& NpcPlanningSlot() {
  static ControllerNpcPlanning planning;
  static zyn::ServiceSlot<NpcPlanning> slot(planning, zyn::ServiceDefault::kReal);
  return slot;
}
