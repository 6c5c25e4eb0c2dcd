/*
 * Bounds-checks an adaptation index and turns it into an entry address: index 3 lies 3 × 52 = 156
 * bytes past the first.
 */
#include "game/net/rules/AdaptationTable.h"

#include "engine/core/Ptr32.h"

namespace zyn {

const uint8_t* FindAdaptationEntry(const AdaptationTable* table, uint8_t index) {
  if (table == nullptr || index >= table->count) return nullptr;
  const uint8_t* first = Ptr32<const uint8_t>::FromWord(table->entries).Get();
  return first != nullptr ? first + static_cast<uint32_t>(index) * AdaptationTable::kEntryBytes : nullptr;
}

}  // namespace zyn
