/*
 * Builds the single block on first use; the lookup scans the ids linearly and answers false while
 * ids is null.
 */
#include "engine/world/GameGlobalData.h"

namespace zyn {

bool ObjectIdList::Lists(uint16_t objectId) const {
  if (ids == nullptr) return false;
  for (uint16_t i = 0; i < count; ++i) {
    if (ids[i] == objectId) return true;
  }
  return false;
}

GameGlobalData& GetGlobalData() {
  static GameGlobalData data;  // main thread only
  return data;
}

}  // namespace zyn
