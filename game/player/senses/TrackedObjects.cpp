/*
 * Keeps tracked ids packed at the front of a fixed array, so each lookup is a linear scan that
 * stops at the count.
 */
#include "game/player/senses/TrackedObjects.h"

namespace zyn {

// Duplicates are not checked: an id tracked twice takes two entries, and both count.
bool TrackedObjectTable::Track(uint32_t objectId) {
  if (count_ == kMaxTracked) return false;
  tracked_[count_++] = {objectId, 0};
  return true;
}

void TrackedObjectTable::Mark(uint32_t objectId) {
  for (uint32_t i = 0; i < count_; ++i)
    if (tracked_[i].objectId == objectId) tracked_[i].mark = 1;
}

void TrackedObjectTable::Remove(uint32_t objectId) {
  // Compacts in place, keeping order: removing 5 from 5, 7, 5 moves 7 to index 0 and leaves a
  // count of 1.
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count_; ++i)
    if (tracked_[i].objectId != objectId) tracked_[kept++] = tracked_[i];
  count_ = kept;
}

uint32_t TrackedObjectTable::UnmarkedCount() const {
  uint32_t unmarked = 0;
  for (uint32_t i = 0; i < count_; ++i) unmarked += tracked_[i].mark == 0 ? 1 : 0;
  return unmarked;
}

int32_t TrackedObjectTable::MarkOf(uint32_t objectId) const {
  for (uint32_t i = 0; i < count_; ++i)
    if (tracked_[i].objectId == objectId) return tracked_[i].mark;
  return -1;
}

TrackedObjectTable& GetTrackedObjects() {
  static TrackedObjectTable table;
  return table;
}

}  // namespace zyn
