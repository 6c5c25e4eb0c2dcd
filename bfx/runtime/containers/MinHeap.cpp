/*
 * Push appends an entry and lets it rise, while Pop moves the last entry into the root and lets it
 * sink, so the array never has a gap.
 */
#include "bfx/runtime/containers/MinHeap.h"

namespace bfx {

MinHeap::MinHeap(uint8_t category) : entries_(category) { entries_.Push({nullptr, 0.0f}); }

void MinHeap::Swap(int32_t a, int32_t b) {
  const Entry kept = entries_[a];
  entries_[a] = entries_[b];
  entries_[b] = kept;
}

void MinHeap::SiftUp(int32_t index) {
  // An equal parent stops the climb, so a new entry stays below an older one of the same key.
  while (index > 1 && entries_[index / 2].key > entries_[index].key) {
    Swap(index, index / 2);
    index /= 2;
  }
}

void MinHeap::SiftDown(int32_t index) {
  const int32_t last = Count();
  for (;;) {
    int32_t child = 2 * index;
    if (child > last) return;
    if (child + 1 <= last && !(entries_[child].key < entries_[child + 1].key)) ++child;
    if (entries_[child].key > entries_[index].key) return;
    Swap(index, child);
    index = child;
  }
}

void MinHeap::Reserve(int32_t count) {
  // One more than asked, for the placeholder.
  if (entries_.Capacity() < count + 1) entries_.Grow(count + 1);
}

void MinHeap::Push(void* item, float key) {
  entries_.Push({item, key});
  SiftUp(Count());
}

MinHeap::Entry MinHeap::Pop() {
  const Entry root = entries_[1];
  // With one entry left this copies the root onto itself, and PopBack then leaves just the
  // placeholder.
  entries_[1] = entries_[Count()];
  entries_.PopBack();
  SiftDown(1);
  return root;
}

}  // namespace bfx
