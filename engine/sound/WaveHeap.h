#pragma once
// A binary heap of fixed capacity over records that keep their own place in it, so a
// record can leave from anywhere in O(log n). Ordered by the records' `priority`: the
// smallest on top (kLowestFirst) or the largest.
//
//   WaveHeap<WaveRecord, &WaveRecord::unloadIndex, kLowestFirst> heap(5120);
//   heap.Push(record);  WaveRecord* lowest = heap.Pop();  heap.Remove(other);

#include <cstdint>

namespace zyn {

inline constexpr bool kLowestFirst = true;
inline constexpr bool kHighestFirst = false;

template <typename Record, int16_t Record::*Place, bool LowestFirst>
class WaveHeap {
 public:
  explicit WaveHeap(uint32_t capacity) : items_(new Record*[capacity]), capacity_(capacity) {}
  ~WaveHeap() { delete[] items_; }
  WaveHeap(const WaveHeap&) = delete;
  WaveHeap& operator=(const WaveHeap&) = delete;

  uint32_t Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  bool IsFull() const { return count_ == capacity_; }
  static bool Contains(const Record* record) { return record->*Place >= 0; }
  /// The record on top; the heap must not be empty.
  Record* Top() const { return items_[0]; }

  /// Adds a record that is not in the heap; false when the heap is full.
  bool Push(Record* record) {
    if (count_ == capacity_) return false;
    Set(count_++, record);
    SiftUp(count_ - 1);
    return true;
  }
  /// Takes the top record off.
  Record* Pop() {
    Record* top = items_[0];
    Remove(top);
    return top;
  }
  /// Takes a record off wherever it is; nothing when it is not in the heap.
  void Remove(Record* record) {
    const int16_t at = record->*Place;
    if (at < 0) return;
    record->*Place = -1;
    const auto index = static_cast<uint32_t>(at);
    if (index == --count_) return;
    Set(index, items_[count_]);
    SiftUp(index);
    SiftDown(index);
  }
  /// Empties the heap.
  void Clear() {
    for (uint32_t i = 0; i < count_; ++i) items_[i]->*Place = -1;
    count_ = 0;
  }

 private:
  static bool Before(const Record* a, const Record* b) {
    return LowestFirst ? a->priority < b->priority : a->priority > b->priority;
  }
  void Set(uint32_t index, Record* record) {
    items_[index] = record;
    record->*Place = static_cast<int16_t>(index);
  }
  void SiftUp(uint32_t index) {
    Record* record = items_[index];
    while (index > 0) {
      const uint32_t parent = (index - 1) / 2;
      if (!Before(record, items_[parent])) break;
      Set(index, items_[parent]);
      index = parent;
    }
    Set(index, record);
  }
  void SiftDown(uint32_t index) {
    Record* record = items_[index];
    for (;;) {
      uint32_t child = index * 2 + 1;
      if (child >= count_) break;
      if (child + 1 < count_ && Before(items_[child + 1], items_[child])) ++child;
      if (!Before(items_[child], record)) break;
      Set(index, items_[child]);
      index = child;
    }
    Set(index, record);
  }

  Record** items_;
  uint32_t capacity_;
  uint32_t count_ = 0;
};

}  // namespace zyn
