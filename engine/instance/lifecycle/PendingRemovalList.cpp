/*
 * Scans for members outside the instance array and empties the set.
 */
#include "engine/instance/lifecycle/PendingRemovalList.h"

namespace zyn {

uint32_t PendingRemovalList::ScanFor(const Instance* instance) const {
  for (uint32_t place = 0; place < count_; ++place) {
    if (members_[place] == instance) return place;
  }
  return kCapacity;
}

void PendingRemovalList::Clear() {
  // Only members have nonzero slot entries, so resetting theirs clears the table.
  for (uint32_t place = 0; place < count_; ++place) {
    const uint32_t slot = SlotOf(members_[place]);
    if (slot < kInstanceSlotCount) placeBySlot_[slot] = 0;
  }
  count_ = 0;
}

}  // namespace zyn
