#include "game/npc/goap/GoapGoalChecks.h"

#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"

NpcComponent* AgentNpc(const GoapAgent& agent) { return agent.Owner() != nullptr ? agent.Owner()->npc : nullptr; }

namespace {

bool InTheAir(const NpcComponent& npc) { return npc.locomotion.flying || npc.flight2D; }

}  // namespace

bool Grounded(GoapAgent& agent, GoapActionParams&) {
  const NpcComponent* npc = AgentNpc(agent);
  return npc != nullptr && !InTheAir(*npc);
}

bool Airborne(GoapAgent& agent, GoapActionParams&) {
  const NpcComponent* npc = AgentNpc(agent);
  return npc != nullptr && InTheAir(*npc);
}

bool HostileTarget(GoapAgent& agent, GoapActionParams& goal) {
  const NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->combatFlags.incapacitated) return false;
  const zyn::Instance* target = npc->GetTarget();
  if (target == nullptr || !npc->IsHostileTo(target)) return false;
  GOAP::FillInstanceGoal(goal, target->handle, {0, 0});
  return true;
}

bool HasExclusiveRequest(const NpcComponent& npc) {
  return npc.usedObjects.count != 0 && (npc.usedObjects.entries[0].flags & NpcUsedObject::kKeepBusy) != 0;
}

bool BoostRequirementMet(GoapAgent& agent, GoapActionParams&) {
  const NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || HasExclusiveRequest(*npc)) return false;
  return (npc->npcData->boostFlags & NpcData::kBoostRequired) == 0 || npc->commands.speedBoost;
}

bool DefensiveStanceGoal(GoapAgent& agent, GoapActionParams&) {
  const NpcComponent* npc = AgentNpc(agent);
  return npc != nullptr && npc->suppressed && zyn::GetInstance(npc->suppressorHandle) != nullptr;
}
