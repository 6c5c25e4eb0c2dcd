// The interaction entries an NPC reads on a target or object, and how often it may use one.
#include "game/npc/NpcComponent.h"
#include "game/npc/targeting/NpcTargetEntries.h"

namespace {

// Kinds of an entry's kind word: the NPC's own use limit; the entry's.
constexpr uint32_t kNpcLimitKind = 2;
constexpr uint32_t kEntryLimitKind = 3;
// Without either, the NPC may use it half its own limit.
constexpr int32_t kSharedLimitDivisor = 2;

}  // namespace

const NpcInteractionEntry* NpcComponent::InteractionData(zyn::Instance* other, uint32_t id) const {
  if (other == nullptr) return nullptr;
  NpcTargetEntries& entries = GetNpcTargetEntries();
  switch (id) {
    case kAttackPlaceInteraction:
      if (const NpcInteractionEntry* place = entries.Find(*this, *other, kUsePlaceInteraction)) return place;
      return entries.Find(*this, *other, kAttackPlaceInteraction);
    case kUsePlaceInteraction:
    case kInteraction12:
    case kAttackPriorityInteraction:
    case kGuardInteraction:
      return entries.Find(*this, *other, id);
    default:
      return nullptr;
  }
}

int32_t NpcComponent::UseLimit(const NpcInteractionEntry* entry, uint32_t id) const {
  if (entry == nullptr) return 0;
  switch (id) {
    case kAttackPlaceInteraction:
    case kUsePlaceInteraction: {
      const int32_t own = npcData != nullptr ? npcData->interactionCountLimit : 0;
      if (entry->kind == kNpcLimitKind) return own;
      if (entry->kind == kEntryLimitKind) return entry->limit;
      return own / kSharedLimitDivisor;
    }
    case kAttackPriorityInteraction:
      return entry->priority;
    case kGuardInteraction:
      return entry->value36;
    default:
      return 0;
  }
}
