// What objects offer NPCs, read from their interact components: the record of the NPC's class
// and the asked kind, its users and state, and what its use entry adds (the users it needs,
// a turret's range band, the conditions of its use). An object without a component answers
// through its family.
#include <algorithm>
#include <limits>

#include "engine/core/variables/VariableRecords.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/interact/NpcFamilyInteractions.h"
#include "game/npc/senses/NpcInteractionOffers.h"

namespace {

// A record names no search distance of its own: the NPC's senses bound how far it looks.
constexpr float kNoFarLimit = std::numeric_limits<float>::max();

// The family's queries take the object mutable; they only read it here.
zyn::Instance& FamilyObject(const zyn::Instance& object) { return const_cast<zyn::Instance&>(object); }

// The component whose records an NPC may use, or null (none, or closed to NPCs).
const zyn::InteractComponent* NpcUsableComponent(const zyn::Instance& object) {
  const zyn::InteractComponent* component = zyn::FindInteractComponent(&object);
  if (component == nullptr || component->block == nullptr || component->npcInteractionEnabled == 0) return nullptr;
  return component;
}

// The record's conditions as the offer carries them; false when they do not all fit.
bool CopyConditions(const zyn::InteractUseEntry& use, NpcInteractionOffer* out) {
  if (use.conditionCount > NpcUseCondition::kMaxPerOffer) return false;
  for (uint32_t i = 0; i < use.conditionCount; ++i) {
    const zyn::StoredUseCondition& stored = use.conditions.Get()[i];
    NpcUseCondition& condition = out->conditions[i];
    condition.variable = stored.name.Get();
    condition.expected = stored.kind == zyn::VariableAssignment::kBool ? stored.value.byte : stored.value.integer;
  }
  out->conditionCount = use.conditionCount;
  return true;
}

// What the record's use entry says; false when the offer cannot carry it.
bool ReadUseEntry(const zyn::InteractionRecord& record, NpcInteractionOffer* out) {
  const zyn::InteractUseEntry* use = zyn::UseEntryOf(&record);
  if (use == nullptr) return true;
  out->counts[0] = static_cast<uint32_t>(std::max(use->usersNeeded, 1));
  if (use->kind == zyn::InteractUseEntry::kTurret) {
    out->minDistance = use->minRange;
    out->maxDistance = use->maxRange;
  }
  if ((use->placeFlags & zyn::InteractUseEntry::kLeaveOnHighAlert) != 0) out->flags |= NpcInteractionOffer::kNotOnHighAlert;
  return CopyConditions(*use, out);
}

// The state of a record with `users` users: taken once it holds the users it asks for.
int32_t UseState(const NpcInteractionOffer& offer, uint32_t users) {
  if (users >= offer.counts[0]) return NpcInteractionOffer::kStateTaken;
  return users > 0 ? NpcInteractionOffer::kStateFull : 0;
}

}  // namespace

bool InteractComponentOffers::Find(const zyn::Instance& object, int32_t classId, int32_t kind,
                                   NpcInteractionOffer* out) {
  if (out == nullptr) return false;
  const zyn::InteractComponent* component = zyn::FindInteractComponent(&object);
  const zyn::InteractionRecord* record = nullptr;
  int32_t index = -1;
  if (component == nullptr) {
    record = GetNpcFamilyInteractions().FindEntry(FamilyObject(object), classId, kind);
  } else if ((component = NpcUsableComponent(object)) != nullptr) {
    index = component->FindInteraction(classId, static_cast<uint32_t>(kind));
    if (index >= 0) record = &component->block->interactions[index];
  }
  if (record == nullptr) return false;
  NpcInteractionOffer offer;
  offer.kind = static_cast<int32_t>(record->id);
  offer.flags = record->flags;
  offer.classId = classId;
  offer.recordIndex = index;
  offer.alliance = AllianceOf(&object);
  offer.farDistance = kNoFarLimit;
  if (!ReadUseEntry(*record, &offer)) return false;
  bool enabled = true;
  if (component != nullptr) {
    offer.userCount = component->CountUsers(index, false);
    offer.slotTaken = component->FindUserByKey(index, classId) != nullptr;
    enabled = component->IsInteractionEnabled(index);
  } else {
    offer.userCount = GetNpcFamilyInteractions().UserCount(FamilyObject(object), classId, offer.kind, false);
  }
  offer.free = enabled && offer.userCount == 0;
  offer.state = UseState(offer, offer.userCount);
  *out = offer;
  return true;
}

bool InteractComponentOffers::AllowsUsers(const zyn::Instance& object, const NpcInteractionOffer& offer, uint32_t users,
                                          const zyn::Instance& npc) {
  if (users == 0 || users > zyn::InteractComponent::kUserSlots) return users == 0;
  const zyn::InteractComponent* component = zyn::FindInteractComponent(&object);
  if (component == nullptr)
    return GetNpcFamilyInteractions().CanUse(FamilyObject(object), offer.classId, offer.kind, false, npc);
  if (NpcUsableComponent(object) == nullptr || offer.recordIndex < 0) return false;
  // Room for `users` users: no more than the slots less those users hold already.
  const uint32_t othersAllowed = zyn::InteractComponent::kUserSlots - users + 1;
  return component->CanUse(offer.recordIndex, othersAllowed, -1, false, npc);
}

bool InteractComponentOffers::AcceptsObject(const NpcComponent& npc, const zyn::Instance& object, int32_t kind) {
  if (npc.npcData == nullptr || &object == npc.instance) return false;
  NpcInteractionOffer offer;
  if (!Find(object, npc.npcData->battleClassId, kind, &offer)) return false;
  const zyn::InteractComponent* component = NpcUsableComponent(object);
  return component == nullptr || component->IsInteractionEnabled(offer.recordIndex);
}

bool InteractComponentOffers::IsFreeAndUnowned(const zyn::Instance& object) {
  if (zyn::HierarchyParentOf(&object) != nullptr) return false;
  const zyn::InteractComponent* component = zyn::FindInteractComponent(&object);
  if (component == nullptr) return true;
  for (uint32_t i = 0; i < component->interactionCount; ++i)
    if (component->CountUsers(static_cast<int32_t>(i), false) != 0) return false;
  return true;
}
