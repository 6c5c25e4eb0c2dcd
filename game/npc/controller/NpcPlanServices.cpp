// What the NPC asks of its AI controller's agent: the agent itself, a reset onto its instance,
// native goals switched off and on, plans that end when an ambush-breaking step is in them,
// and ambush mode.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/goap/GoapSettings.h"
#include "game/npc/threat/NpcPlanning.h"

namespace {

// The native class of the steps whose plans end on request (AbortPlanWithClass18).
constexpr int8_t kPlanEndingClass = 18;
constexpr const char* kAmbushReplanReason = "AmbushMode started";
// What a plan ended on the NPC's behalf reports: not reached.
constexpr int32_t kEndedUnreached = 0;

}  // namespace

GoapAgent* NpcComponent::GetGoapAgent() const {
  const AiControllerComponent* controller = GetInstanceAiController(instance);
  return controller != nullptr ? controller->Agent() : nullptr;
}

void NpcComponent::ResetToInstance() {
  WarpMover(nullptr);
  referenceRotation = instance->rotation;
  AbortRequests(0);
  AiControllerComponent* controller = GetInstanceAiController(instance);
  if (controller != nullptr && controller->Agent() != nullptr && controller->Agent()->Plan() != nullptr)
    controller->replanRequested = true;
}

void NpcComponent::SetNativeGoalsMasked(bool masked) {
  if (masked == nativeGoalsMasked) return;
  GoapAgent* agent = GetGoapAgent();
  const AiControllerComponent* controller = agent != nullptr ? agent->Owner() : nullptr;
  const GoapSettings* settings = controller != nullptr ? controller->Settings() : nullptr;
  const GoapAgentDefinition* definition = agent != nullptr ? agent->Definition() : nullptr;
  if (settings != nullptr && definition != nullptr) {
    for (uint32_t i = 0; i < settings->goalCount; ++i) {
      const int32_t goal = settings->goals[i].goal;
      const GoapGoalRow* row = definition->Goal(goal);
      if (row != nullptr && row->nativeKind >= 0) agent->SetGoalEnabled(goal, !masked);
    }
  }
  if (agent != nullptr) agent->FinishPlan(kEndedUnreached);
  nativeGoalsMasked = masked;
}

void NpcComponent::AbortPlanWithClass18() {
  GoapAgent* agent = GetGoapAgent();
  GoapPlan* plan = agent != nullptr ? agent->Plan() : nullptr;
  const GoapAgentDefinition* definition = agent != nullptr ? agent->Definition() : nullptr;
  if (plan == nullptr || definition == nullptr) return;
  for (uint8_t i = 0; i < plan->StepCount(); ++i) {
    const GoapActionRow* row = definition->Row(plan->StepAt(i)->actionType);
    if (row != nullptr && row->nativeClass == kPlanEndingClass) {
      agent->FinishPlan(kEndedUnreached);
      return;
    }
  }
}

void NpcComponent::SetAmbushMode(bool on) {
  if (on == ambushMode) return;
  ambushMode = on;
  if (!on || markers.waypointSet.index < 0) return;
  ClearWaypointSet();
  GetNpcPlanning().RequestReplan(*this, false, kAmbushReplanReason);
}
