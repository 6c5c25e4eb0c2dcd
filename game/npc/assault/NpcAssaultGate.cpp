// The assault gate: whether an NPC may switch to assault mode against its target. It keeps NPCs
// from charging through friends, into a crowd of them, at targets off the navigation, and when
// a nearer friend could charge instead.
#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/senses/NpcSightQuery.h"

namespace {

constexpr const char* kNoAssaultVariable = "b_noAssaultMode";
// The friendly-fire test before an assault.
constexpr float kLineOfFirePredictSeconds = 0.25f;
constexpr float kLineOfFireRadius = 100.0f;
constexpr float kWholeLine = -1.0f;
// The target must stand within this of the navigation; near the mesh's edge its height must
// not differ by more than the step.
constexpr float kTargetOffNavigation = 300.0f;
constexpr float kNearEdgeDistance = 100.0f;
constexpr float kNearEdgeHeight = 100.0f;
// A friend assaults instead when it is this much nearer to the target (share and distance).
constexpr float kNearerFriendShare = 0.66f;
constexpr float kNearerFriendMargin = 300.0f;

}  // namespace

bool NpcComponent::CanAssault(zyn::Instance* target, bool checkOthers) {
  if (dead || shutDown) {
    if (assaultRequest == kAssaultStart) assaultRequest = kAssaultAsDecided;
    return false;
  }
  if ((npcData->assaultOptions & NpcData::kAlwaysAssaults) != 0 || assaultRequest == kAssaultStart) return true;
  if (assaultRequest == kAssaultNever) return false;

  if (instance == nullptr || zyn::VariableRef(instance->handle, kNoAssaultVariable).GetBool()) return false;
  const uint32_t now = NpcNow();
  if ((npcData->assaultOptions & NpcData::kAssaultAllowed) == 0 || now < assaultAllowedFrom || target == nullptr)
    return false;
  if (coverCheckActive || coverCheckArmed || assaultBarred || holdPosition || commands.speedBoost) return false;
  if (!IsHostileTo(target)) return false;
  if ((npcData->assaultOptions & NpcData::kNoAssaultSuppressed) != 0 && suppressed) return false;

  if (npcData->assaultOnScreenMs > 0.0f) {
    const uint32_t visibleMs = inViewTiming && inViewSince != 0 ? now - inViewSince : 0;
    if (static_cast<float>(visibleMs) < npcData->assaultOnScreenMs) return false;
  }
  if (FirstUsedObject() != nullptr || coverRefs[kApproachedCover].IsSet()) return false;

  if ((npcData->flagWord & NpcData::kAssaultsThroughFriends) == 0) {
    MuzzleMarker cover;
    const MuzzleMarker* start = HeldCoverMarker(*this, &cover) ? &cover : nullptr;
    if (FindFriendlyInLineOfFire(target, start, kLineOfFirePredictSeconds, nullptr, true, kLineOfFireRadius,
                                 kWholeLine, nullptr))
      return false;
  }
  if (BattleConductor::Get().IsAllyNear(instance, target->position, npcData->assaultCrowdRadius)) return false;

  zyn::Vector3 nearest;
  if (!zyn::GetNavigationQueries().NearestNavigablePoint(target->position, QueryLayer(), kTargetOffNavigation,
                                                          &nearest))
    return false;
  const float t = zyn::DistanceSquared3(nearest, target->position);
  if (t > kTargetOffNavigation * kTargetOffNavigation) return false;
  const float d = DistanceTo(target->position);
  if (d - std::sqrt(t) < kNearEdgeDistance && std::fabs(target->position.z - instance->position.z) > kNearEdgeHeight)
    return false;

  if (!checkOthers) return true;
  const BattleConductor& conductor = BattleConductor::Get();
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    zyn::Instance* other = conductor.GetIndividualAt(i);
    NpcComponent* friendNpc = GetInstanceNpcComponent(other);
    if (friendNpc == nullptr || friendNpc == this || friendNpc->dead || friendNpc->assaultMode || !IsFriendlyTo(other))
      continue;
    zyn::Instance* friendTarget = friendNpc->GetAttackTarget();
    if (friendTarget == nullptr) friendTarget = friendNpc->GetTarget();
    if (friendTarget != target) continue;
    const float q = zyn::Distance(other->position, target->position);
    if (kNearerFriendShare * d > q && d - q > kNearerFriendMargin && friendNpc->CanAssault(target, false)) return false;
  }
  return true;
}
