/*
 * Answers collection questions by joining two sources: the UI catalogue says which items a set
 * holds, and the player's flags, held by reference and so required to outlive this object, say
 * which are found.
 */
#include "game/player/progression/CollectionProgress.h"

#include "game/player/records/PlayerTraitSet.h"

namespace zyn {

bool CollectionProgress::IsCollected(uint32_t collectibleId) const {
  return collectibleId < CollectibleFlags::kFlagCount && flags_.Has(static_cast<int32_t>(collectibleId));
}

uint32_t CollectionProgress::CountFound(int32_t set, uint32_t kind, uint32_t table) const {
  const UiInfo& catalogue = UiInfo::Current();
  const uint32_t count = catalogue.GetCategoryItemCount(kind, set, table);
  uint32_t found = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const UiCollectible* item = catalogue.GetItem(kind, set, static_cast<int32_t>(i), table);
    // An empty catalogue position is skipped, not counted.
    if (item != nullptr && IsCollected(item->Id())) ++found;
  }
  return found;
}

}  // namespace zyn
