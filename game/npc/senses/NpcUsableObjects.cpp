// The objects an NPC may use: what its senses hold that offers it an interaction it can take
// now, and whether an object it notices offers it one at all.
#include <cmath>
#include <cstring>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/senses/SenseSweeps.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/player/senses/SenseWorld.h"

namespace {

// The users a record's kind asks room for.
uint32_t UsersAskedFor(int32_t kind, const NpcInteractionOffer& offer) {
  if (kind == kNpcFollowInteraction) return offer.counts[0];
  if (kind == kNpcAttackInteraction) return offer.counts[1];
  return 1;
}

// Each condition whose expected value is the wanted one must hold for the NPC.
bool ConditionsHold(const NpcInteractionOffer& offer, const zyn::Instance& npc, int32_t wanted) {
  for (uint32_t i = 0; i < offer.conditionCount; ++i) {
    const NpcUseCondition& condition = offer.conditions[i];
    if (condition.variable == nullptr || condition.expected != wanted) continue;
    if (zyn::VariableRef(npc.handle, condition.variable).GetInt() != condition.expected) return false;
  }
  return true;
}

// A record that names a variable is taken only for that variable, one that names none only
// when none is asked for.
bool VariableMatches(const char* named, const char* asked) {
  if (named == nullptr || asked == nullptr) return named == asked;
  return std::strcmp(named, asked) == 0;
}

// Not beyond the far distance by more than the margin, and not short of the near one by more.
bool WithinUseDistances(const NpcInteractionOffer& offer, float d) {
  if (d > offer.farDistance && offer.farDistance < d - offer.margin) return false;
  return d < offer.nearDistance || d + offer.margin >= offer.nearDistance;
}

}  // namespace

zyn::ServiceSlot<NpcInteractionOffers>& NpcInteractionOffersSlot() {
  static InteractComponentOffers offers;
  static zyn::ServiceSlot<NpcInteractionOffers> slot(offers, zyn::ServiceDefault::kReal);
  return slot;
}

bool NpcComponent::FindOffer(const zyn::Instance& object, NpcInteractionOffer* out) const {
  NpcInteractionOffers& offers = GetNpcInteractionOffers();
  if (offers.Find(object, npcData->battleClassId, 0, out)) return true;
  if (GetSquadInstance() == nullptr) return false;
  for (int32_t squadClass : kNpcSquadInteractions)
    if (offers.Find(object, squadClass, 0, out)) return true;
  return false;
}

bool NpcComponent::NoticesOffer(const zyn::Instance& object) const {
  if (npcData == nullptr) return false;
  NpcInteractionOffer offer;
  if (!FindOffer(object, &offer) || !offer.free) return false;
  return offer.kind != kNpcAttackInteraction || zyn::GetSenseWorld().AreAlliancesHostile(alliance, offer.alliance);
}

bool NpcComponent::TargetFitsTurret(const zyn::Instance& object, const NpcInteractionOffer& offer) const {
  zyn::Instance* target = GetTarget();
  if (target == nullptr) return false;
  zyn::Instance* squad = GetSquadInstance();
  const bool groupTarget = squad != nullptr && GetNpcSquads().Target(*squad) == target;
  if (!IsHostileTo(target) && !groupTarget) return false;
  const float d = std::sqrt(zyn::DistanceSquared3(target->position, object.position));
  return d >= offer.minDistance && d <= offer.maxDistance;
}

zyn::Instance* NpcComponent::FindUsableObject(int32_t kind, int32_t wanted, const char* variable) {
  if (instance == nullptr || npcData == nullptr) return nullptr;
  if (sensingEnabled) senses.SweepNearby(SenSys::kSenseEveryKind);
  NpcInteractionOffers& offers = GetNpcInteractionOffers();
  const zyn::Instance* attackTargetInstance = GetAttackTarget();
  zyn::Instance* nearest = nullptr;
  float nearestDistance = 0.0f;
  for (uint32_t i = 0; i < senses.EntryCount(); ++i) {
    zyn::Instance* object = zyn::GetInstance(senses.EntryAt(i).instance);
    if (object == nullptr || object == instance || object == nearest) continue;
    NpcInteractionOffer offer;
    if (!offers.Find(*object, npcData->battleClassId, kind, &offer)) continue;
    if (!offers.AllowsUsers(*object, offer, UsersAskedFor(kind, offer), *instance)) continue;
    if (offer.slotTaken && object != attackTargetInstance) continue;
    if (kind == kNpcTurretInteraction && !TargetFitsTurret(*object, offer)) continue;
    if (kind == kNpcFollowInteraction && !offers.AcceptsObject(*this, *object, kind)) continue;
    if (kind == kNpcPickupInteraction && !offers.IsFreeAndUnowned(*object)) continue;
    if (!ConditionsHold(offer, *instance, wanted) || !VariableMatches(offer.variable, variable)) continue;
    const float d = std::sqrt(zyn::DistanceSquared3(instance->position, object->position));
    if (!WithinUseDistances(offer, d)) continue;
    if (nearest == nullptr || d < nearestDistance) {
      nearest = object;
      nearestDistance = d;
    }
  }
  return nearest;
}
