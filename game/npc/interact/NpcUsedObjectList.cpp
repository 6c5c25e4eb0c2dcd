// The NPC's used-object list: at most four objects it uses or has reserved, the first being
// the one that counts as "the object it uses". Entries hold handles; one whose object is gone
// drops out the next time the list is searched.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/interact/InteractComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/interact/NpcFamilyInteractions.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/npc/targeting/NpcTargetEntries.h"

namespace {

// The interaction id taken for an object whose first entry names none.
constexpr int32_t kDefaultUseInteraction = 20;
// Interactions whose entry must exist for the object to be used.
constexpr int32_t kTurretInteraction = 2;
constexpr int32_t kFollowInteraction = 20;
// A primary use searches the entry's user slots this far; others as far as the entry says.
constexpr float kPrimarySlotRange = 1000000.0f;

}  // namespace

void NpcUsedObjectList::RemoveAt(uint32_t index) {
  if (index >= count) return;
  for (uint32_t i = index + 1; i < count; ++i) entries[i - 1] = entries[i];
  entries[--count] = {};
}

int32_t NpcComponent::UsedObjectIndex(const zyn::Instance* object) {
  int32_t found = -1;
  for (uint32_t i = 0; i < usedObjects.count;) {
    const zyn::Instance* resolved = zyn::GetInstance(usedObjects.entries[i].object);
    if (resolved == nullptr) {
      usedObjects.RemoveAt(i);
      continue;
    }
    if (found < 0 && object != nullptr && resolved == object) found = static_cast<int32_t>(i);
    ++i;
  }
  return found;
}

zyn::Instance* NpcComponent::FirstUsedObject() const {
  return usedObjects.count > 0 ? zyn::GetInstance(usedObjects.entries[0].object) : nullptr;
}

bool NpcComponent::CountUse(const zyn::Instance* object) {
  if (usedObjects.count == 0 || object == nullptr) return true;
  const int32_t index = UsedObjectIndex(object);
  if (index < 0) return false;
  NpcUsedObject& entry = usedObjects.entries[index];
  ++entry.useCount;
  return entry.limit >= 0 && entry.useCount >= entry.limit;
}

void NpcComponent::RemoveUsedObject(zyn::Instance* object, bool keep) {
  const int32_t index = UsedObjectIndex(object);
  if (index < 0) return;
  NpcUsedObject& entry = usedObjects.entries[index];
  const int32_t id = entry.interactionId;
  if ((entry.flags & NpcUsedObject::kReserved) != 0) ReserveInteraction(false, object, id, entry.slot);
  if (keep)
    entry.flags &= static_cast<uint8_t>(~(NpcUsedObject::kReserved | NpcUsedObject::kInUse));
  else
    usedObjects.RemoveAt(static_cast<uint32_t>(index));
  // The component hears of the release also when the entry held no reservation.
  if (zyn::InteractComponent* component = zyn::FindInteractComponent(object); component != nullptr && instance != nullptr)
    component->RemoveUser(component->FindInteraction(npcData->battleClassId, static_cast<uint32_t>(id)), *instance);
}

void NpcComponent::ReleaseUsedObjectLater(zyn::Instance* object) {
  const int32_t index = UsedObjectIndex(object);
  if (index < 0) return;
  NpcUsedObject& entry = usedObjects.entries[index];
  if ((entry.flags & NpcUsedObject::kInUse) != 0) entry.flags |= NpcUsedObject::kReleasePending;
  else RemoveUsedObject(object, false);
}

bool NpcComponent::AddUsedObject(zyn::Instance* object, int32_t id, bool primary, bool reserve, int32_t slot,
                                 int32_t limit, bool keepBusy, bool inFront) {
  if (object == nullptr || instance == nullptr) return false;
  if (id == 0) {
    const zyn::InteractionRecord* first = FindInteraction(object, 0);
    id = first != nullptr ? static_cast<int32_t>(first->id) : kDefaultUseInteraction;
  }
  const NpcInteractionEntry* data = InteractionEntryOf(FindInteraction(object, id));
  if ((id == kFollowInteraction || id == kTurretInteraction) && data == nullptr) return false;

  int32_t place = UsedObjectIndex(object);
  bool reserved = false;
  if (reserve) {
    if (place == 0) slot = usedObjects.entries[0].slot;  // the primary use keeps its slot
    else if (slot < 0 && data != nullptr)
      slot = NearestInteractionSlot(object, id, primary ? kPrimarySlotRange : data->SlotRange(), data->aimPartCount,
                                    data->aimParts.Get(), nullptr);
    reserved = ReserveInteraction(true, object, id, slot);
    if (!reserved && !CanUseInteraction(object, id, slot)) return false;
  }
  if (place < 0) {
    if (usedObjects.count < NpcUsedObjectList::kCapacity) {
      place = static_cast<int32_t>(usedObjects.count++);
      usedObjects.entries[place] = {};
    } else {
      const uint32_t last = NpcUsedObjectList::kCapacity - 1;
      if (zyn::Instance* released = zyn::GetInstance(usedObjects.entries[last].object)) {
        RemoveUsedObject(released, true);
      }
      place = static_cast<int32_t>(last);
    }
  }
  const uint8_t kept = usedObjects.entries[place].flags & NpcUsedObject::kKeptBits;
  if (inFront) {
    for (int32_t i = place; i > 0; --i) usedObjects.entries[i] = usedObjects.entries[i - 1];
    place = 0;
  }
  NpcUsedObject& entry = usedObjects.entries[place];
  entry.object = object->handle;
  entry.slot = slot;
  entry.limit = limit;
  entry.useCount = 0;
  entry.interactionId = id;
  entry.flags = static_cast<uint8_t>(kept | (primary ? NpcUsedObject::kPrimary : 0) |
                                     (reserved ? NpcUsedObject::kReserved : 0) |
                                     (keepBusy ? NpcUsedObject::kKeepBusy : 0));
  if (NpcNetwork& network = GetNpcNetwork(); network.MastersObjectOf(*instance)) network.ShareUsedObject(*instance, *object);
  return true;
}
