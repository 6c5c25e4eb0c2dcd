// The native goal checks around a fight the NPC is in or near: engaging its target, holding
// the cover it stands in, and stepping towards a hostile it has just sensed.
#include <cmath>
#include <cstdint>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapGoalWords.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/targeting/NpcTargetingData.h"

namespace {

/// An assaulting NPC holds its cover again this long after its assault began.
constexpr uint32_t kAssaultHoldMs = 6000;
/// A sensing this recent counts as a disturbance.
constexpr int32_t kDisturbanceMs = 1000;
/// The disturbance band is narrowed by this much at both ends.
constexpr float kDisturbanceMargin = 100.0f;
/// The disturbance move: its arrival band and its give-up factor of the step.
constexpr float kDisturbanceArrival = 40.0f;
constexpr float kDisturbanceGiveUp = 2.5f;

}  // namespace

bool IsHealthyEnough(const NpcComponent& npc) {
  const Squad* squad = GetSquadOfInstance(npc.GetSquadInstance());
  if (squad != nullptr && squad->IsOnHoldWaypoint()) return false;
  const int32_t least = ReadNpcWord<int32_t>(*npc.npcData, kNpcEngageMinHealthOffset);
  if (least <= 0) return true;
  const zyn::HealthComponent* health = zyn::FindHealthComponent(npc.instance);
  return health != nullptr && health->currentHealth >= least;
}

bool EngageTarget(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  zyn::Instance* target = npc->GetTarget();
  if (target == nullptr || (npc->coverCheckArmed && !npc->coverCheckActive) || !IsHealthyEnough(*npc)) return false;
  zyn::InstanceHandle second = {0, 0};
  NpcInteractionOffer offer;
  if (GetNpcInteractionOffers().Find(*target, npc->npcData->battleClassId, kNpcAttackInteraction, &offer)) {
    // A target that is an object to attack keeps the NPC's choice among its living foes beside it.
    if (zyn::Instance* foe = npc->SelectTarget(true)) second = foe->handle;
  }
  GOAP::FillInstanceGoal(goal, target->handle, second);
  return true;
}

bool HoldCover(GoapAgent& agent, GoapActionParams&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr || !npc->inCover) return false;
  const zyn::CoverPoint* cover = npc->GetCurrentCoverPoint();
  if (cover == nullptr || npc->coverCheckActive || npc->combatFlags.incapacitated) return false;
  zyn::Instance* subject = npc->GetAttackTarget();
  if (subject == nullptr) subject = npc->GetTarget();
  if (subject == nullptr) return false;
  const uint32_t now = NpcNow();
  if (npc->assaultMode) return now - npc->assaultBegin >= kAssaultHoldMs && !npc->suppressed;
  if (npc->GetTargetInfo(*subject).distance <= npc->npcData->coverLeaveDistance) {
    npc->lastInCoverRange = now;
    return true;
  }
  return !CoverFacesThreat(*cover, subject->position) || !IsCoverPointAvailable(cover, npc->instance, now);
}

namespace {

/// The live hostile of the freshest sensings nearest the NPC within the squared band, or null.
zyn::Instance* NearestDisturbance(NpcComponent& npc, float nearSq, float farSq) {
  const uint32_t now = NpcNow();
  zyn::Instance* best = nullptr;
  float bestSq = 0.0f;
  for (uint32_t i = 0; i < npc.senses.EntryCount(); ++i) {
    const SenSys::SenseMemoryEntry& entry = npc.senses.EntryAt(i);
    if (static_cast<int32_t>(now - entry.firstTime) > kDisturbanceMs) continue;
    zyn::Instance* source = zyn::GetInstance(entry.instance);
    if (source == nullptr || !npc.IsHostileTo(source)) continue;
    const float d2 = zyn::DistanceSquared3(npc.instance->position, source->position);
    if (d2 < nearSq || d2 > farSq || (best != nullptr && d2 > bestSq)) continue;
    best = source;
    bestSq = d2;
  }
  return best;
}

}  // namespace

bool CheckDisturbance(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  if (npc->GetCurrentCoverPoint() != nullptr || npc->coverRefs[NpcComponent::kApproachedCover].IsSet()) return false;
  npc->RefreshSenseMemory();
  const NpcData& data = *npc->npcData;
  const float step = ReadNpcWord<float>(data, kNpcDisturbanceStepOffset);
  const float nearest = ReadNpcWord<float>(data, kNpcDisturbanceMinOffset) + step + kDisturbanceMargin;
  const float farthest = ReadNpcWord<float>(data, kNpcDisturbanceMaxOffset) + step - kDisturbanceMargin;
  zyn::Instance* source = NearestDisturbance(*npc, nearest * nearest, farthest * farthest);
  if (source == nullptr) return false;
  const zyn::Vector3 from = npc->instance->position;
  const zyn::Vector3 towards = {source->position.x - from.x, source->position.y - from.y, source->position.z - from.z, 0.0f};
  const float length = std::sqrt(zyn::DistanceSquared3(source->position, from));
  if (!(length > 0.0f)) return false;  // a band reaching down to 0 may name a hostile at the NPC itself
  const float scale = step / length;
  const zyn::Vector3 point = {from.x + towards.x * scale, from.y + towards.y * scale, from.z + towards.z * scale, 0.0f};
  if (!npc->CanReachPoint(from, point)) return false;
  NpcSightQuery sight;
  sight.Init(*npc, source);
  if (!sight.Test(nullptr)) return false;
  GOAP::MoveRequirement& move = GOAP::MoveRequirementOf(goal);
  move.Reset();
  move.position = point;
  move.flags |= GOAP::MoveRequirement::kFixedPosition;
  move.minDistance = 0.0f;
  move.maxDistance = kDisturbanceArrival;
  move.giveUpDistance = kDisturbanceGiveUp * step;
  move.flags2 = static_cast<uint8_t>((move.flags2 & ~GOAP::MoveRequirement::kRun) | GOAP::MoveRequirement::kNoTargetFacing |
                                     GOAP::MoveRequirement::kNoDistanceRun);
  return true;
}
