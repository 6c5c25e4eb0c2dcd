/*
 * Decides whether a goal applies to the agent's NPC at this moment and, for the goals that need
 * it, writes their parameters. Each check resolves the NPC through AgentNpc, runs its refusals,
 * and touches the goal block only after the last one, so a refused goal leaves the block as it
 * was. FreeToMove and HasExclusiveRequest take the NPC itself, leave null handling to the caller
 * and also serve the checks in GoapGoalRows.cpp.
 */
#include "game/npc/goap/GoapGoalChecks.h"

#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"

NpcComponent* AgentNpc(const GoapAgent& agent) { return agent.Owner() != nullptr ? agent.Owner()->npc : nullptr; }

namespace {

bool InTheAir(const NpcComponent& npc) { return npc.locomotion.flying || npc.flight2D; }

/// A hostile target nearer than this cuts the controller's delay while the NPC approaches it.
constexpr float kHostileHurryDistance = 500.0f;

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

bool FreeToMove(const NpcComponent& npc, bool coverFlags) {
  // Reads `npcData` untested, so a caller must have ruled out a null record first, as
  // ApproachTarget does earlier in its own condition.
  if (npc.locomotion.mover == nullptr || (npc.npcData->hitFlags & NpcData::kStationary) != 0 || npc.reanchorMover)
    return false;
  return !coverFlags || (!npc.coverCheckActive && !npc.coverCheckArmed);
}

bool ApproachTarget(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || !FreeToMove(*npc, true) || npc->GetSquadInstance() != nullptr)
    return false;
  zyn::Instance* target = npc->GetTarget();
  if (target == nullptr || !npc->IsHostileTo(target)) return false;
  const NpcData& data = *npc->npcData;
  const NpcData::ApproachBand& band = data.approachBand;
  const float known = npc->GetTargetInfo(*target).distance;
  // Both bounds belong to the band: with 300 to 800, a target at 300 or 800 gives no goal, while
  // 299 or 900 does.
  if (known >= band.minimum && known <= band.maximum) return false;
  zyn::Vector3 onMesh = {};
  if (npc->ProjectionDistanceSq(target->position, &onMesh, 0.0f) > band.maximum * band.maximum) return false;
  // An NPC in cover stays there when the target is already this close, even if the band alone
  // would ask for a move.
  if (npc->inCover && known < data.coverApproachMinDistance) return false;
  GOAP::MoveRequirement& move = GOAP::MoveRequirementOf(goal);
  move.Reset();
  move.targetInstance = target->handle;
  move.position = target->position;
  move.flags &= static_cast<uint8_t>(~GOAP::MoveRequirement::kFixedPosition);
  move.minDistance = band.minimum;
  move.maxDistance = band.maximum;
  // Scales with the distance at planning time: a factor of 1.5 and a target at 1000 give 1500.
  move.giveUpDistance = band.giveUpFactor * known;
  if ((band.flags & NpcData::ApproachBand::kRun) != 0) move.flags2 |= GOAP::MoveRequirement::kRun;
  move.hurryDistance = kHostileHurryDistance;
  return true;
}

bool HasExclusiveRequest(const NpcComponent& npc) {
  // Only the first entry counts, and the count is tested before it is read.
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
