// The lookup of a sense's entry by instance.

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "game/player/senses/SenseTargetList.h"

namespace zyn {
namespace {

// With several nodes for one instance under different keys, the one nearest the head wins. Only
// the candidate bit is tested, so an excluded entry (state 3) is still returned.
const SenseTargetEntry* FindInBand(const SenseTargetBand& band, const Instance* sought) {
  for (const SenseTargetNode* node = band.first; node != nullptr; node = node->next)
    if ((node->entry.state & SenseTargetEntry::kCandidate) != 0 && node->entry.handle.IsSet() &&
        GetInstance(node->entry.handle) == sought)
      return &node->entry;
  return nullptr;
}

}  // namespace

const SenseTargetEntry* SenseTargetList::FindEntryForInstance(const Instance* instance, bool includeRest) {
  if (instance == nullptr) return nullptr;
  // Climbs one level only: a grandchild is sought as its direct parent, not the root.
  const Instance* sought =
      instance->parent != nullptr && GetUberObjectSection(instance) == nullptr ? instance->parent : instance;
  const uint32_t count = ActiveBandCount();
  for (uint32_t i = 0; i < count; ++i)
    if (const SenseTargetEntry* entry = FindInBand(bands[i], sought)) return entry;
  // The entry lives inside its node, so the pointer dangles once that node is freed.
  return includeRest ? FindInBand(rest, sought) : nullptr;
}

}  // namespace zyn
