#pragma once
// The area search's open list: a binary min-heap of (area, priority) over an array indexed
// from 1 (slot 0 a placeholder), priorities compared as unsigned words. Its tie rules fix
// the order in which equal-cost routes come out: sift-up stops at an equal parent,
// sift-down takes the left child only when strictly below the right and swaps with an
// equal child. A priority change finds its area by a scan from slot 1.
//
//   bfx::AreaOpenList open;
//   open.Push(start, 0);
//   while (!open.IsEmpty()) { bfx::Area* best = open.Pop(); ... open.Change(area, cost); }

#include <cstdint>

#include "bfx/runtime/containers/Array.h"

namespace bfx {

struct Area;

class AreaOpenList {
 public:
  AreaOpenList();

  void Push(Area* area, uint32_t priority);
  /// Takes the area of least priority; the list must not be empty.
  Area* Pop();
  /// Gives a listed area a new priority; nothing when the area is not listed.
  void Change(Area* area, uint32_t priority);
  bool IsEmpty() const { return entries_.Count() <= 1; }

 private:
  struct Entry {
    Area* area;
    uint32_t priority;
  };
  static constexpr int32_t kFirstCapacity = 100;

  void SiftUp(int32_t index);
  void SiftDown(int32_t index);
  /// The child of `index` sift-down moves towards, or 0 without children.
  int32_t SmallerChild(int32_t index) const;
  void Swap(int32_t a, int32_t b);

  Array<Entry> entries_;
};

}  // namespace bfx
