#include "game/player/progression/NoticeableActionStorage.h"

namespace zyn {

uint8_t RecordRecentAction(Array<NoticeableAction>& list, InstanceHandle instance, int32_t value) {
  // A handle names the instance exactly when slot and unique id both match: a stale entry
  // of a reused slot carries another unique id.
  uint8_t count = 1;
  for (uint32_t i = 0; i < list.Count(); ++i) {
    if (!(list[i].instance == instance)) continue;
    count = static_cast<uint8_t>(list[i].count + 1);
    list.EraseAt(i);
    break;
  }
  list.PushBack({instance, value, count});
  return count;
}

}  // namespace zyn
