/*
 * Finds a target's interaction through the NPC's own look-up and returns the record itself, viewed
 * as an NpcInteractionEntry, with this look-up as the service slot's default.
 */
#include "game/npc/targeting/NpcTargetEntries.h"

#include "game/components/interact/InteractData.h"
#include "game/npc/NpcComponent.h"

// The entry's data block is the interaction record read in place.
static_assert(offsetof(NpcInteractionEntry, id) == offsetof(zyn::InteractionRecord, id) &&
              offsetof(NpcInteractionEntry, flags) == offsetof(zyn::InteractionRecord, flags) &&
              offsetof(NpcInteractionEntry, characterTypes) == offsetof(zyn::InteractionRecord, characterTypes) &&
              offsetof(NpcInteractionEntry, kind) == offsetof(zyn::InteractionRecord, rest) &&
              sizeof(NpcInteractionEntry) <= sizeof(zyn::InteractionRecord));

// The cast makes no copy and holds only while the layout asserts above do.
const NpcInteractionEntry* InteractionEntryOf(const zyn::InteractionRecord* record) {
  return reinterpret_cast<const NpcInteractionEntry*>(record);
}

const NpcInteractionEntry* InteractionTargetEntries::Find(const NpcComponent& npc, zyn::Instance& target,
                                                          uint32_t id) {
  // An NPC without its data record gets the same null as one that finds no entry.
  if (npc.npcData == nullptr) return nullptr;
  return InteractionEntryOf(npc.FindInteraction(&target, static_cast<int32_t>(id)));
}

// The slot is built from the entries object, so that static must come first.
zyn::ServiceSlot<NpcTargetEntries>& NpcTargetEntriesSlot() {
  static InteractionTargetEntries entries;
  static zyn::ServiceSlot<NpcTargetEntries> slot(entries);
  return slot;
}
