/*
 * Orders areas waiting to be expanded by priority, with the parent of slot i at i / 2 and its
 * children at 2i and 2i + 1. Push repairs the heap upwards from the end and Pop downwards from
 * slot 1. Change has no index to go by, so it scans for the area and then sifts in the one
 * direction the new priority calls for.
 */
#include "bfx/planner/search/AreaOpenList.h"

#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

AreaOpenList::AreaOpenList() : entries_(kCategoryPlanner) {
  entries_.Grow(kFirstCapacity);
  // Takes up slot 0 so that the first real entry lands in slot 1; halving and doubling indices
  // would not work from 0.
  entries_.Push({nullptr, 0});
}

void AreaOpenList::Push(Area* area, uint32_t priority) {
  entries_.Push({area, priority});
  SiftUp(entries_.Count() - 1);
}

Area* AreaOpenList::Pop() {
  Area* best = entries_[1].area;
  const int32_t last = entries_.Count() - 1;
  // With one entry left, last is 1 and the slot is copied onto itself before PopBack drops it.
  entries_[1] = entries_[last];
  entries_.PopBack();
  if (entries_.Count() > 1) SiftDown(1);
  return best;
}

void AreaOpenList::Change(Area* area, uint32_t priority) {
  for (int32_t i = 1; i < entries_.Count(); ++i) {
    if (entries_[i].area != area) continue;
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

int32_t AreaOpenList::SmallerChild(int32_t index) const {
  const int32_t left = index * 2;
  const int32_t right = left + 1;
  // 0 can mean "no child" because slot 0 holds only the placeholder.
  if (left >= entries_.Count()) return 0;
  if (right >= entries_.Count()) return left;
  return entries_[left].priority < entries_[right].priority ? left : right;
}

void AreaOpenList::SiftUp(int32_t index) {
  while (index > 1 && entries_[index].priority < entries_[index / 2].priority) {
    Swap(index, index / 2);
    index /= 2;
  }
}

void AreaOpenList::SiftDown(int32_t index) {
  for (int32_t child = SmallerChild(index); child != 0 && !(entries_[index].priority < entries_[child].priority);
       child = SmallerChild(index)) {
    Swap(index, child);
    index = child;
  }
}

void AreaOpenList::Swap(int32_t a, int32_t b) {
  const Entry kept = entries_[a];
  entries_[a] = entries_[b];
  entries_[b] = kept;
}

}  // namespace bfx
