#pragma once
// The state-control transitions of a replicated player in flight. On the master it collects
// the entries of one frame (both state controls) and writes them into the two transition
// datasets; on a duplica it holds the newest received entries and gives them back one entry,
// or one batch, per frame so the duplica takes them in the owner's order.
//
//   requests.Queue(index, 0);                                  // master: a taken transition
//   requests.Send(primary, secondary, sent);                   // master: post-update
//   requests.Receive(dataset.m_TransitionIndices);             // duplica: an update arrived
//   requests.TakeBatch([&](uint16_t entry) { ... });           // duplica: pre-update

#include <cstdint>
#include <deque>

#include "game/net/character/NetPlayerStateControl.h"

namespace zyn {

class StateControlRequests {
 public:
  /// Entry bits: the transition index, part of a batch, belongs to the secondary control.
  static constexpr uint16_t kIndexMask = 0x3FFF;
  static constexpr uint16_t kBatched = 0x4000;
  static constexpr uint16_t kSecondary = 0x8000;
  /// A duplica keeps the newest this many entries.
  static constexpr uint32_t kDuplicaCapacity = 16;

  /// Which 0 queues the index, which 1 the index of the secondary control; other values
  /// nothing. An index beyond 14 bits would alias another transition and is refused.
  void Queue(uint16_t index, uint32_t which);
  /// Appends every value in order, dropping the oldest beyond kDuplicaCapacity.
  void Receive(const NetPlayerStateControl& dataset);
  /// Writes the queued entries into the two datasets (each cleared the first time it is met,
  /// batched entries flagged when more than one was queued) and empties the queue. `sent`
  /// tells which datasets got entries: bit 0 the primary, bit 1 the secondary.
  void Send(NetPlayerStateControl& primary, NetPlayerStateControl& secondary, uint32_t* sent);
  /// Takes the first entry, then, when it was batched, every following batched entry, and
  /// hands each to `take`. Nothing when empty.
  template <class Take>
  void TakeBatch(Take take) {
    if (entries_.empty()) return;
    const uint16_t first = entries_.front();
    entries_.pop_front();
    take(first);
    if ((first & kBatched) == 0) return;
    while (!entries_.empty() && (entries_.front() & kBatched) != 0) {
      const uint16_t entry = entries_.front();
      entries_.pop_front();
      take(entry);
    }
  }

  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  bool IsEmpty() const { return entries_.empty(); }
  uint16_t At(uint32_t index) const { return entries_[index]; }

 private:
  std::deque<uint16_t> entries_;
};

}  // namespace zyn
