#pragma once
// A growable list of table indices that pins each slot it holds, so a slot whose object was
// freed is not handed to another object while an index to it is held. The collector's
// deferred-release list and the script manager's destroy queue are such lists.
//
//   PinnedIndexVector queue(RealGarbageCollector());
//   queue.Push(object->TableIndex());              // pins the slot
//   for (uint32_t i = 0; i < queue.Count(); ++i) ...;
//   queue.Clear();                                  // unpins every slot

#include <cstdint>

namespace zyn {

class IncrementalCollector;

class PinnedIndexVector {
 public:
  /// A list pinning slots of the collector's table.
  explicit PinnedIndexVector(IncrementalCollector& collector) : collector_(collector) {}
  /// Unpins what it still holds.
  ~PinnedIndexVector();
  PinnedIndexVector(const PinnedIndexVector&) = delete;
  PinnedIndexVector& operator=(const PinnedIndexVector&) = delete;

  /// Makes room for `capacity` entries without pinning anything.
  void Reserve(uint32_t capacity);
  /// Appends an index and pins its slot (the capacity doubles from 1).
  void Push(uint32_t index);
  /// Unpins every slot and empties the list.
  void Clear();
  /// Hands the entries over still pinned (the caller unpins each and delete[]s the array)
  /// and leaves the list empty; null when empty.
  uint32_t* TakeEntries(uint32_t& count);
  uint32_t Count() const { return count_; }
  uint32_t operator[](uint32_t i) const { return data_[i]; }

 private:
  IncrementalCollector& collector_;
  uint32_t* data_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace zyn
