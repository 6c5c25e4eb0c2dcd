/*
 * Caches the hash in the record itself, so a name changed after the first call keeps its old id
 * until hasNameId is cleared.
 */
#include "game/shell/data/ItemNameId.h"

#include "engine/core/hash/NameHash.h"

namespace zyn {

uint32_t GetItemNameId(ItemRecord& item) {
  if (!item.hasNameId) {
    item.nameId = NameHash("", item.name != nullptr ? item.name : "").Value();
    item.hasNameId = true;
  }
  return item.nameId;
}

}  // namespace zyn
