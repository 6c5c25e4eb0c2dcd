#pragma once
// The open list of the planner's searches: a binary min-heap of (record, priority) over an
// array indexed from 1 (slot 0 a placeholder), priorities compared as unsigned words. Its
// tie rules fix the order in which equal-cost routes come out: sift-up stops at an equal
// parent, sift-down takes the left child only when strictly below the right and swaps with
// an equal child. A priority change finds its record by a scan from slot 1. The area search
// lists areas, the cross-graph its nodes.
//
//   bfx::AreaOpenList open;
//   open.Push(start, 0);
//   while (!open.IsEmpty()) { bfx::Area* best = open.Pop(); ... open.Change(area, cost); }

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

struct Area;

template <typename Record>
class OpenList {
 public:
  /// Its entries in `category`.
  explicit OpenList(uint8_t category = kCategoryPlanner) : entries_(category) {
    entries_.Grow(kFirstCapacity);
    entries_.Push({nullptr, 0});
  }
  void Push(Record* record, uint32_t priority) {
    entries_.Push({record, priority});
    SiftUp(entries_.Count() - 1);
  }
  /// Takes the record of least priority; the list must not be empty.
  Record* Pop() {
    Record* best = entries_[1].record;
    const int32_t last = entries_.Count() - 1;
    entries_[1] = entries_[last];
    entries_.PopBack();
    if (entries_.Count() > 1) SiftDown(1);
    return best;
  }
  /// Gives a listed record a new priority; nothing when the record is not listed.
  void Change(Record* record, uint32_t priority) {
    for (int32_t i = 1; i < entries_.Count(); ++i) {
      if (entries_[i].record != record) continue;
      entries_[i].priority = priority;
      if (i > 1 && priority < entries_[i / 2].priority) {
        SiftUp(i);
      } else {
        const int32_t child = SmallerChild(i);
        if (child != 0 && priority > entries_[child].priority) SiftDown(i);
      }
      return;
    }
  }
  bool IsEmpty() const { return entries_.Count() <= 1; }

 private:
  struct Entry {
    Record* record;
    uint32_t priority;
  };
  static constexpr int32_t kFirstCapacity = 100;

  /// The child of `index` sift-down moves towards, or 0 without children.
  int32_t SmallerChild(int32_t index) const {
    const int32_t left = index * 2;
    const int32_t right = left + 1;
    if (left >= entries_.Count()) return 0;
    if (right >= entries_.Count()) return left;
    return entries_[left].priority < entries_[right].priority ? left : right;
  }
  void SiftUp(int32_t index) {
    while (index > 1 && entries_[index].priority < entries_[index / 2].priority) {
      Swap(index, index / 2);
      index /= 2;
    }
  }
  void SiftDown(int32_t index) {
    for (int32_t child = SmallerChild(index); child != 0 && !(entries_[index].priority < entries_[child].priority);
         child = SmallerChild(index)) {
      Swap(index, child);
      index = child;
    }
  }
  void Swap(int32_t a, int32_t b) {
    const Entry kept = entries_[a];
    entries_[a] = entries_[b];
    entries_[b] = kept;
  }

  Array<Entry> entries_;
};

using AreaOpenList = OpenList<Area>;

}  // namespace bfx
