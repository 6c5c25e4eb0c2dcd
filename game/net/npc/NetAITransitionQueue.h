#pragma once
// A replicated NPC's local list of state-control transition indices, oldest first, in a fixed
// ring: the master collects a frame's transitions here, a duplica the ones that arrived. A push
// beyond the given limit drops the oldest entry.
//
//   queue.Push(index | NetAI::kGroupFlag, 16);
//   while (!queue.IsEmpty()) Take(queue.PopFront());

#include <cstdint>

namespace zyn {

class NetAITransitionQueue {
 public:
  /// The most entries the ring holds; a frame's transitions stay far below it.
  static constexpr uint32_t kCapacity = 64;

  /// Appends the index, then drops the oldest entries while more than `limit` (at most the
  /// capacity) are held; the count dropped.
  uint32_t Push(uint16_t index, uint32_t limit = kCapacity) {
    entries_[(head_ + count_) % kCapacity] = index;
    uint32_t dropped = 0;
    if (count_ == kCapacity) {
      head_ = (head_ + 1) % kCapacity;
      ++dropped;
    } else {
      ++count_;
    }
    const uint32_t keep = limit < kCapacity ? limit : kCapacity;
    while (count_ > keep) {
      PopFront();
      ++dropped;
    }
    return dropped;
  }
  /// The oldest entry; only while not empty.
  uint16_t Front() const { return entries_[head_]; }
  /// Removes and returns the oldest entry; only while not empty.
  uint16_t PopFront() {
    const uint16_t index = entries_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return index;
  }
  /// Entry `i` counted from the oldest; only below Count().
  uint16_t At(uint32_t i) const { return entries_[(head_ + i) % kCapacity]; }
  uint32_t Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  void Clear() { head_ = count_ = 0; }

 private:
  uint16_t entries_[kCapacity] = {};
  uint32_t head_ = 0;
  uint32_t count_ = 0;
};

}  // namespace zyn
