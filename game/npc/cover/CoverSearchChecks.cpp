#include "game/npc/cover/CoverSearchChecks.h"

#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcMovementSteps.h"

bool DefaultCoverSearchChecks::AllyNear(NpcComponent& npc, const zyn::Vector3& point, float radius) {
  return BattleConductor::Get().IsAllyNear(npc.instance, point, radius);
}

bool DefaultCoverSearchChecks::ProjectOntoGraph(NpcComponent& npc, const zyn::Vector3& point, zyn::Vector3* out) {
  return GetNpcMovementSteps().ProjectOntoGraph(npc, point, out);
}

bool DefaultCoverSearchChecks::Reachable(NpcComponent& npc, const zyn::Vector3& from, const zyn::Vector3& to,
                                         const NpcCoverPathParams& limits, const zyn::Vector3* danger,
                                         float dangerRadius) {
  return npc.CanReach(from, to, limits.maxWalks, danger, limits.lengthFactor, limits.maxLinks, dangerRadius);
}

zyn::ServiceSlot<CoverSearchChecks>& CoverSearchChecksSlot() {
  static DefaultCoverSearchChecks least;
  static zyn::ServiceSlot<CoverSearchChecks> slot(least);
  return slot;
}
