#include "game/net/player/PendingFlagList.h"

#include <algorithm>

namespace zyn {

bool PendingFlagList::Request(int32_t index, bool value, uint32_t* sequence) {
  const auto same = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.index == index; });
  if (same != entries_.end()) {
    if (same->value == value) return false;
    entries_.erase(same);
  }
  *sequence = nextSequence_++;
  entries_.push_back(Entry{index, value, *sequence});
  return true;
}

void PendingFlagList::PruneUpTo(uint32_t appliedId) {
  std::erase_if(entries_, [&](const Entry& e) { return e.sequence <= appliedId; });
}

}  // namespace zyn
