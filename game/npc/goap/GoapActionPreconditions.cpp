/*
 * Answers whether three kinds of planned action may go ahead, reading the wanted effect's argument
 * block in place. The guard test also writes, filling the first child slot of the search's scratch
 * step with a walk; the other two only read. None uses the step parameters or the cost it is
 * handed.
 */
#include "game/npc/goap/GoapActionPreconditions.h"

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"

namespace {

/// The walk to a guard point ends this near it.
constexpr float kGuardPointBand = 50.0f;

}  // namespace

bool GuardAllyPrecondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float&) {
  const GOAP::GuardArguments& guard = GOAP::GuardArgumentsOf(wanted);
  if (zyn::GetInstance(guard.threat) == nullptr) return false;
  // Without a scratch step the test still passes, but no walk is written.
  if (GoapPlanStep* step = agent.Candidates().scratchStep) {
    GOAP::MoveRequirement& move = GOAP::MoveRequirementOf(step->childParams[0]);
    // Reset rewrites only the argument block, so the slot's key and value survive.
    move.Reset();
    move.position = guard.guardPosition;
    move.flags |= GOAP::MoveRequirement::kFixedPosition;
    move.flags &= static_cast<uint8_t>(~GOAP::MoveRequirement::kCheckDirectPath);
    move.minDistance = 0.0f;
    move.maxDistance = kGuardPointBand;
    // From the reset's defaults, flags ends as 0x0B and flags2 as 0x40.
    move.flags2 = static_cast<uint8_t>((move.flags2 | GOAP::MoveRequirement::kRun) & ~GOAP::MoveRequirement::kSightAtEnd);
  }
  return true;
}

bool CallForHelpPrecondition(GoapAgent&, const GoapActionParams& wanted, GoapActionParams&, float&) {
  return BattleConductor::Get().IsLiveAfterHold(GOAP::InstanceGoalOf(wanted).subject);
}

bool IsAwayFromFocusObject(GoapAgent& agent, const GoapActionParams&, GoapActionParams&, float&) {
  const NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  const NpcData& data = *npc->npcData;
  if (data.stanceRequestId == 0 || !npc->suppressed) return false;
  const zyn::Instance* suppressor = zyn::GetInstance(npc->suppressorHandle);
  // Squares are compared to spare a root: a least distance of 200 passes from 40000 upwards, the
  // limit included.
  return suppressor != nullptr && zyn::DistanceSquared3(npc->instance->position, suppressor->position) >=
                                      data.stanceMinDistance * data.stanceMinDistance;
}
