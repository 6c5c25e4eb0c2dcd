// What the NPC tells its planner of its situation: each truth key its domain gives a fact
// kind is set when the NPC's state says so, the object it means to use is kept or found again,
// and its target is chosen again unless a live
// forced target its squad's rules accept holds.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapDefinition.h"
#include "game/npc/goap/GoapDomainData.h"
#include "game/npc/goap/WorldState.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/squads/NpcSquads.h"

namespace {

// The squad-follow facts hold only with a squad; a follow state left without one is cleaned
// up, and the fact stays false.
bool SquadFact(NpcComponent& npc, bool set) {
  if (!set) return false;
  if (npc.GetSquadInstance() != nullptr) return true;
  npc.LeaveSquadFollow();
  return false;
}

bool FactHolds(NpcComponent& npc, GoapFactKind kind) {
  switch (kind) {
    case GoapFactKind::kSquadFollowOrRefused:
      return SquadFact(npc, npc.commands.squadFollow || npc.commands.squadFollowRefused);
    case GoapFactKind::kSquadFollow:
      return SquadFact(npc, npc.commands.squadFollow);
    case GoapFactKind::kFlying:
      return npc.flight2D || npc.locomotion.flying;
    case GoapFactKind::kCoverCheckActive:
      return npc.coverCheckActive;
    case GoapFactKind::kCoverCheckArmed:
      return npc.coverCheckArmed;
    case GoapFactKind::kCarriesObject:
      return zyn::GetInstance(npc.carriedObject) != nullptr;
    case GoapFactKind::kInCover:
      return npc.inCover;
    case GoapFactKind::kNone:
      break;
  }
  return false;
}

void FillFacts(NpcComponent& npc, WorldState& state) {
  const GoapAgent* agent = npc.GetGoapAgent();
  const GoapAgentDefinition* definition = agent != nullptr ? agent->Definition() : nullptr;
  if (definition == nullptr || definition->factKinds == nullptr) return;
  const GoapKeyTypes& keys = definition->keys;
  for (uint32_t key = 0; key < keys.keyCount && key < GoapKeyTypes::kMaxKeys; ++key) {
    const auto kind = static_cast<GoapFactKind>(definition->factKinds[key]);
    if (kind == GoapFactKind::kNone || !FactHolds(npc, kind)) continue;
    GoapValue truth{};
    truth.truth = 1;
    WorldState::Set(state, keys, static_cast<int32_t>(key), truth);
  }
}

// An interaction's priority for the NPC, by the way the record asks it to be read.
int32_t OfferPriority(const NpcComponent& npc, const NpcInteractionOffer& offer) {
  const int32_t limit = npc.npcData->interactionCountLimit;
  if (offer.priorityMode == NpcInteractionOffer::kPriorityFromLimit) return limit;
  if (offer.priorityMode == NpcInteractionOffer::kOwnPriority) return offer.priority;
  return limit / 2;
}

// The use the NPC is at stays chosen while it runs on a live object that still offers the NPC
// a follow interaction, unless high alert or a hostile target outranks what that offers.
bool CurrentUseStays(NpcComponent& npc) {
  const NpcUsedObjectList& used = npc.usedObjects;
  if (used.count == 0 || (used.entries[0].flags & NpcUsedObject::kInUse) == 0) return false;
  const zyn::Instance* object = zyn::GetInstance(used.entries[0].object);
  NpcInteractionOffer offer;
  if (object == nullptr ||
      !GetNpcInteractionOffers().Find(*object, npc.npcData->battleClassId, kNpcFollowInteraction, &offer))
    return false;
  if ((offer.flags & NpcInteractionOffer::kNotOnHighAlert) != 0 && npc.highAlert) return false;
  if ((offer.flags & NpcInteractionOffer::kYieldsToHostile) == 0) return true;
  const int32_t priority = npc.GetGoapAgent() != nullptr ? OfferPriority(npc, offer) : 0;
  if (priority > npc.npcData->interactionCountLimit / 2) return true;
  const zyn::Instance* target = npc.GetTarget();
  return target == nullptr || !npc.IsHostileTo(target);
}

void ChooseUsableObject(NpcComponent& npc) {
  npc.followInstanceClose = CurrentUseStays(npc);
  zyn::Instance* chosen = npc.followInstanceClose ? zyn::GetInstance(npc.usedObjects.entries[0].object)
                                                  : npc.FindUsableObject(kNpcFollowInteraction, 1, nullptr);
  NpcInteractionOffer offer;
  // The chosen object is what the follow goal walks the NPC to and uses.
  npc.followHandle = chosen != nullptr ? chosen->handle : zyn::InstanceHandle{0, 0};
  npc.usableObjectPriority = chosen != nullptr && npc.FindOffer(*chosen, &offer) ? OfferPriority(npc, offer) : 0;
}

}  // namespace

void NpcComponent::FillWorldState(WorldState& state) {
  FillFacts(*this, state);
  if (npcData != nullptr) ChooseUsableObject(*this);
  zyn::Instance* forced = zyn::GetInstance(forcedTarget);
  if (forced != nullptr && IsValidSquadTarget(*forced)) return;
  if (zyn::Instance* chosen = SelectTarget(false)) SetTarget(chosen);
}

bool NpcComponent::IsValidSquadTarget(zyn::Instance& candidate) { return GetNpcSquads().IsValidTarget(*this, candidate); }

void NpcComponent::LeaveSquadFollow() {
  if (zyn::Instance* squad = GetSquadInstance()) GetNpcSquads().RemoveMember(*squad, *this);
  commands.squadFollow = false;
  commands.squadFollowRefused = false;
  FlockMoverWith(nullptr);
}
