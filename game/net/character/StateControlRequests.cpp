/*
 * Keeps the transitions of both state controls in one queue, with flag bits above the 14-bit
 * index, and splits them by control only when sending.
 */
#include "game/net/character/StateControlRequests.h"

namespace zyn {

void StateControlRequests::Queue(uint16_t index, uint32_t which) {
  if (which > 1 || (index & ~kIndexMask) != 0) return;
  entries_.push_back(which == 1 ? static_cast<uint16_t>(index | kSecondary) : index);
}

void StateControlRequests::Receive(const NetPlayerStateControl& dataset) {
  const auto& values = dataset.m_TransitionIndices;
  for (uint32_t i = 0; i < values.Size(); ++i) {
    entries_.push_back(values[i]);
    if (entries_.size() > kDuplicaCapacity) entries_.pop_front();
  }
}

void StateControlRequests::Send(NetPlayerStateControl& primary, NetPlayerStateControl& secondary, uint32_t* sent) {
  *sent = 0;
  // Counted over both controls, so one primary and one secondary entry are both flagged; secondary
  // index 5 then goes out as 0xC005.
  const bool batch = entries_.size() > 1;
  for (const uint16_t entry : entries_) {
    const bool isSecondary = (entry & kSecondary) != 0;
    NetPlayerStateControl& dataset = isSecondary ? secondary : primary;
    const uint32_t bit = isSecondary ? 2u : 1u;
    // A dataset that gets no entry keeps its old values, so the caller must go by the sent bits.
    if ((*sent & bit) == 0) {
      dataset.m_TransitionIndices.Clear();
      *sent |= bit;
    }
    dataset.m_TransitionIndices.PushBack(batch ? static_cast<uint16_t>(entry | kBatched) : entry);
  }
  entries_.clear();
}

}  // namespace zyn
