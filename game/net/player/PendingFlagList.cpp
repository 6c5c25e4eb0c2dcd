/*
 * Numbers queued requests in rising order and drops them once the applied number reaches theirs.
 */
#include "game/net/player/PendingFlagList.h"

#include <algorithm>

namespace zyn {

bool PendingFlagList::Request(int32_t index, bool value, uint32_t* sequence) {
  // Searched from the back: after requests for on, then off, asking for on queues again.
  const auto latest = std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& e) { return e.index == index; });
  if (latest != entries_.rend() && latest->value == value) return false;
  *sequence = nextSequence_++;
  entries_.push_back(Entry{index, value, *sequence});
  return true;
}

void PendingFlagList::PruneUpTo(uint32_t appliedId) {
  std::erase_if(entries_, [&](const Entry& e) { return e.sequence <= appliedId; });
}

}  // namespace zyn
