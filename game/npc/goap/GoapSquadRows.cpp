// The native goal check that has an NPC guard a squad member busy at an object against its
// target.
#include <cstdint>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/npc/squads/Squad.h"

namespace {

/// A guard point this near (squared) navigable ground serves.
constexpr float kGuardPointOnGroundSquared = 10000.0f;

/// Whether the member is busy at a live object it uses first or is using now.
bool BusyAtObject(const NpcComponent& member) {
  if (member.usedObjects.count == 0) return false;
  const NpcUsedObject& primary = member.usedObjects.entries[0];
  return zyn::GetInstance(primary.object) != nullptr &&
         (primary.flags & (NpcUsedObject::kPrimary | NpcUsedObject::kInUse)) != 0;
}

}  // namespace

bool GuardSquadmate(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  if ((npc->npcData->guardFlags & NpcData::kGuardsSquadmates) == 0) return false;
  zyn::Instance* target = npc->GetTarget();
  const Squad* squad = GetSquadOfInstance(npc->GetSquadInstance());
  if (target == nullptr || squad == nullptr) return false;
  NpcComponent* guarded = nullptr;
  zyn::Vector3 guardPoint = {};
  float nearestSq = 0.0f;
  for (int32_t i = 0; i < squad->memberCount; ++i) {
    NpcComponent* member = squad->MemberNpcAt(i);
    if (member == nullptr || member == npc || member->instance == nullptr || !BusyAtObject(*member)) continue;
    zyn::Vector3 point = {};
    zyn::Vector3 onGround = {};
    if (!npc->GuardPoint(member->instance->position, target->position, &point) ||
        npc->ProjectionDistanceSq(point, &onGround, 0.0f) > kGuardPointOnGroundSquared)
      continue;
    const float d2 = zyn::DistanceSquared3(member->instance->position, target->position);
    if (guarded != nullptr && d2 >= nearestSq) continue;
    guarded = member;
    guardPoint = point;
    nearestSq = d2;
  }
  if (guarded == nullptr) return false;
  GOAP::FillInstanceGoal(goal, target->handle, guarded->instance->handle);
  GOAP::GuardArgumentsOf(goal).guardPosition = guardPoint;
  return true;
}
