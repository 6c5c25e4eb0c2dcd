// An NPC's questions about an object's interaction entries: through the object's interact
// component where it has one (the entry found by the NPC's class and the interaction id), else
// through the object's family.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/interact/InteractComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/interact/NpcFamilyInteractions.h"

namespace {

// The first user slots of an entry: its two primary pairs.
constexpr uint32_t kPrimaryUserSlots = 4;
// The point ahead of a slot, along its facing.
constexpr float kSlotAheadDistance = 300.0f;
// The answer of InteractionFlag without an entry.
constexpr uint8_t kNoEntryFlag = 1;

// The object's interact component and the entry index for the NPC, or a null component.
struct InteractEntryOf {
  zyn::InteractComponent* component = nullptr;
  int32_t index = -1;
  bool Valid() const { return component != nullptr && index >= 0; }
};

// Two misses stay apart here. A null component sends the callers that have a family fallback to
// the object's family; a component with index -1 means it has no entry for this class and id, and
// the family is then not asked. The NPC's npcData must be set whenever the object has a component,
// since the class is read from it.
InteractEntryOf EntryFor(const NpcComponent& npc, zyn::Instance& object, int32_t id) {
  InteractEntryOf entry;
  entry.component = zyn::FindInteractComponent(&object);
  if (entry.component != nullptr)
    entry.index = entry.component->FindInteraction(npc.npcData->battleClassId, static_cast<uint32_t>(id));
  return entry;
}

}  // namespace

const zyn::InteractionRecord* NpcComponent::FindInteraction(zyn::Instance* object, int32_t id) const {
  if (object == nullptr) return nullptr;
  const InteractEntryOf entry = EntryFor(*this, *object, id);
  if (entry.component == nullptr) return GetNpcFamilyInteractions().FindEntry(*object, npcData->battleClassId, id);
  return entry.Valid() ? &entry.component->block->interactions[entry.index] : nullptr;
}

uint8_t NpcComponent::InteractionFlag(zyn::Instance* object, int32_t id) const {
  if (object == nullptr) return kNoEntryFlag;
  const InteractEntryOf entry = EntryFor(*this, *object, id);
  if (entry.component == nullptr) return GetNpcFamilyInteractions().Flag(*object, npcData->battleClassId, id);
  // A component without a matching entry gives the same 1 as a null object.
  return entry.Valid() ? entry.component->block->interactions[entry.index].flags : kNoEntryFlag;
}

bool NpcComponent::IsInteractionUser(zyn::Instance* object, int32_t id) const {
  if (object == nullptr || instance == nullptr) return false;
  const InteractEntryOf entry = EntryFor(*this, *object, id);
  if (entry.component == nullptr) return GetNpcFamilyInteractions().IsUser(*object, npcData->battleClassId, id, *instance);
  return entry.Valid() && entry.component->HasUser(entry.index, *instance);
}

uint32_t NpcComponent::InteractionUserCount(zyn::Instance* object, int32_t id, bool onlyActive) const {
  if (object == nullptr) return 0;
  const InteractEntryOf entry = EntryFor(*this, *object, id);
  if (entry.component == nullptr)
    return GetNpcFamilyInteractions().UserCount(*object, npcData->battleClassId, id, onlyActive);
  if (!entry.Valid()) return 0;
  uint32_t users = 0;
  // Only the first four slots are counted, so a user in a later slot does not show up. Handles are
  // resolved first, which leaves out users that no longer exist. With three live users, one of
  // them with flag 0, the answer is 3, or 2 when onlyActive is set.
  for (uint32_t i = 0; i < kPrimaryUserSlots; ++i) {
    const zyn::InteractComponent::UserSlot& slot = entry.component->slots[entry.index][i];
    if (zyn::GetInstance(slot.user) != nullptr && (!onlyActive || slot.flag != 0)) ++users;
  }
  return users;
}

int32_t NpcComponent::InteractionSlotOf(zyn::Instance* object, int32_t id) const {
  if (object == nullptr || instance == nullptr) return -1;
  // The NPC's own list is asked before the object. The match is by handle alone, so the recorded
  // slot is returned whatever id was passed. An entry with slot -1 has chosen none, and the search
  // goes on to the component or the family.
  for (uint32_t i = 0; i < usedObjects.count; ++i) {
    const NpcUsedObject& used = usedObjects.entries[i];
    if (used.object == object->handle && used.slot >= 0) return used.slot;
  }
  const InteractEntryOf entry = EntryFor(*this, *object, id);
  if (entry.component == nullptr) return GetNpcFamilyInteractions().SlotOf(*object, npcData->battleClassId, id, *instance);
  return entry.Valid() ? entry.component->GetUserSlot(entry.index, *instance) : -1;
}

bool NpcComponent::CanUseInteraction(zyn::Instance* object, int32_t id, int32_t slotKey) const {
  if (object == nullptr || instance == nullptr) return false;
  const InteractEntryOf entry = EntryFor(*this, *object, id);
  if (entry.component == nullptr) {
    // The use is primary only when the object stands first in the used-object list and that entry
    // carries kPrimary; a primary bit further down the list does not count.
    const bool primary = usedObjects.count > 0 && usedObjects.entries[0].object == object->handle &&
                         (usedObjects.entries[0].flags & NpcUsedObject::kPrimary) != 0;
    return GetNpcFamilyInteractions().CanUse(*object, npcData->battleClassId, id, primary, *instance);
  }
  return entry.Valid() &&
         entry.component->CanUse(entry.index, zyn::InteractComponent::kUserSlots, slotKey, false, *instance);
}

bool NpcComponent::ReserveInteraction(bool reserve, zyn::Instance* object, int32_t id, int32_t slotKey) {
  if (object == nullptr || instance == nullptr) return false;
  const InteractEntryOf entry = EntryFor(*this, *object, id);
  // Giving back clears the busy mark before the entry is looked at, so it drops even when the
  // component has no such entry. The answer is false on this whole path, because no slot is held
  // afterwards.
  if (!reserve) {
    usedObjects.interactionBusy = false;
    if (entry.component == nullptr)
      GetNpcFamilyInteractions().Reserve(false, *object, npcData->battleClassId, id, slotKey, *instance);
    else if (entry.Valid())
      entry.component->RemoveUser(entry.index, *instance);
    return false;
  }
  // An NPC that is already a user skips the use test, so its own occupancy cannot turn it away
  // when it reserves again. Others must pass the test first, and the result is still what AddUser
  // or the family's Reserve answers.
  if (!IsInteractionUser(object, id) && !CanUseInteraction(object, id, slotKey)) return false;
  if (entry.component == nullptr)
    return GetNpcFamilyInteractions().Reserve(true, *object, npcData->battleClassId, id, slotKey, *instance);
  return entry.Valid() && entry.component->AddUser(entry.index, instance, slotKey);
}

// Answers an index into `keys`, not the key itself, or -1. Objects without a component get -1 too,
// as the family is not consulted here.
int32_t NpcComponent::NearestInteractionSlot(zyn::Instance* object, int32_t id, float range, uint32_t count,
                                             const int32_t* keys, InteractionSlotPlace* out) const {
  if (object == nullptr || instance == nullptr || keys == nullptr) return -1;
  const InteractEntryOf entry = EntryFor(*this, *object, id);
  if (!entry.Valid()) return -1;
  int32_t best = -1;
  // Distances are compared squared, which saves the roots. With range 100 the limit starts at
  // 10000; a slot 80 away lowers it to 6400, and one 60 away then wins with 3600. On a tie the
  // later key wins.
  float bestDistance = range * range;
  zyn::Matrix bestMatrix{};  // read only once a slot is found
  for (uint32_t i = 0; i < count; ++i) {
    const zyn::InteractComponent::UserSlot* holder = entry.component->FindUserByKey(entry.index, keys[i]);
    const bool mine = holder != nullptr && holder->user == instance->handle;
    // A slot held by someone else is passed over, while one held by this NPC stays a candidate.
    if (holder != nullptr && !mine) continue;
    zyn::Matrix matrix;
    // A key without a segment on the object has no place to measure and is skipped, even if the
    // NPC holds that slot.
    if (!zyn::FindInstanceSegmentMatrix(object, zyn::kSegmentKey, static_cast<int16_t>(keys[i]), matrix)) continue;
    const float d2 = zyn::DistanceSquared3(matrix.GetTranslation(), instance->position);
    // The NPC's own slot wins at any distance and ends the search, so an NPC that already holds a
    // slot is not moved to a nearer one.
    if (mine || d2 <= bestDistance) {
      best = static_cast<int32_t>(i);
      bestDistance = d2;
      bestMatrix = matrix;
      if (mine) break;
    }
  }
  // `out` is left untouched when no slot was found, so callers must check the result before
  // reading it.
  if (best >= 0 && out != nullptr) {
    const zyn::Vector3 at = bestMatrix.GetTranslation();
    out->position = {at.x, at.y, at.z, 0.0f};
    // Facing is the negated second row of the matrix. For a slot at the origin with row (0, 1, 0)
    // the point ahead is (0, -300, 0).
    out->ahead = {at.x - bestMatrix.m[1][0] * kSlotAheadDistance, at.y - bestMatrix.m[1][1] * kSlotAheadDistance,
                  at.z - bestMatrix.m[1][2] * kSlotAheadDistance, 0.0f};
    out->slot = best;
  }
  return best;
}

// A family is notified even when `other` is null; a component is told only when there is one to
// name. The rope check at the end runs in either case.
void NpcComponent::NotifyInteraction(zyn::Instance* object, zyn::Instance* other, int32_t code) const {
  if (object == nullptr) return;
  zyn::InteractComponent* component = zyn::FindInteractComponent(object);
  if (component == nullptr) {
    GetNpcFamilyInteractions().Notify(*object, other, code);
  } else if (other != nullptr) {
    // The transition names its user; the entry only has to exist for the component to send it.
    const int32_t index = component->FindInteraction(npcData->battleClassId, 0);
    component->SendTransition(index, *other, code);
  }
  // A rope the NPC shot for the use would otherwise keep hanging after it.
  if (code == kInteractionAborted || code == kInteractionCompleted) ForceProjectileTimeout();
}

void NpcComponent::SetInteractionCooldown(zyn::Instance* object, float seconds) const {
  if (object == nullptr) return;
  const InteractEntryOf entry = EntryFor(*this, *object, 0);
  if (entry.component == nullptr) GetNpcFamilyInteractions().SetCooldown(*object, seconds);
  else entry.component->SetInteractionTimer(entry.index, seconds);
}

void NpcComponent::NameInteractUser(zyn::Instance* object, bool user) const {
  zyn::InteractComponent* component = zyn::FindInteractComponent(object);
  if (component == nullptr || instance == nullptr) return;
  // Clearing happens only while this NPC is still the named user, so a late release cannot wipe
  // the name of one that came after it.
  if (user)
    component->currentUser = instance->handle;
  else if (component->currentUser == instance->handle)
    component->currentUser = zyn::InstanceHandle{0, 0};
}

zyn::ServiceSlot<NpcFamilyInteractions>& NpcFamilyInteractionsSlot() {
  // Declared before the slot that refers to it, so it is constructed first and destroyed last.
  static LeastNpcFamilyInteractions least;
  static zyn::ServiceSlot<NpcFamilyInteractions> slot(least);
  return slot;
}
