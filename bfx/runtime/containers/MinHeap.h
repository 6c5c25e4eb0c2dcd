#pragma once
// A binary min-heap of (item, key) pairs, 1-based over an array (entry 0 a placeholder;
// the children of entry i are 2i and 2i + 1): the smallest key is at the root. On equal
// keys sift-down takes the right child and swaps.
//
//   bfx::MinHeap open(bfx::kCategoryPlanner);
//   open.Push(area, cost);
//   bfx::MinHeap::Entry best = open.Pop();

#include <cstdint>

#include "bfx/runtime/containers/Array.h"

namespace bfx {

class MinHeap {
 public:
  struct Entry {
    void* item;
    float key;
  };

  explicit MinHeap(uint8_t category);

  /// Makes room for `count` entries without growing.
  void Reserve(int32_t count);
  void Push(void* item, float key);
  /// Takes the root (the smallest key); the heap must not be empty.
  Entry Pop();
  /// Entries in the heap (the placeholder not counted).
  int32_t Count() const { return entries_.Count() - 1; }
  bool IsEmpty() const { return Count() == 0; }
  const Entry& Top() const { return entries_[1]; }

 private:
  void SiftUp(int32_t index);
  void SiftDown(int32_t index);
  void Swap(int32_t a, int32_t b);

  Array<Entry> entries_;
};

}  // namespace bfx
