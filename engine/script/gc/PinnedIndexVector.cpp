/*
 * Holds one collector pin per stored entry: Push takes it, Clear and the destructor give it back,
 * and TakeEntries passes that duty to its caller.
 */
#include "engine/script/gc/PinnedIndexVector.h"

#include <cstring>

#include "engine/script/gc/IncrementalCollector.h"

namespace zyn {

PinnedIndexVector::~PinnedIndexVector() { Clear(); }

void PinnedIndexVector::Reserve(uint32_t capacity) {
  if (capacity <= capacity_) return;
  auto* data = new uint32_t[capacity];
  if (count_ != 0) memcpy(data, data_, count_ * sizeof(uint32_t));
  delete[] data_;
  data_ = data;
  capacity_ = capacity;
}

void PinnedIndexVector::Push(uint32_t index) {
  if (count_ == capacity_) Reserve(capacity_ == 0 ? 1 : capacity_ * 2);
  collector_.Pin(index);
  data_[count_++] = index;
}

void PinnedIndexVector::Clear() {
  // An index pushed twice was pinned twice, so it is unpinned twice here.
  for (uint32_t i = 0; i < count_; ++i) collector_.Unpin(data_[i]);
  delete[] data_;
  data_ = nullptr;
  count_ = capacity_ = 0;
}

uint32_t* PinnedIndexVector::TakeEntries(uint32_t& count) {
  uint32_t* data = data_;
  count = count_;
  // Dropping the pointer keeps a later Clear from unpinning or freeing what the caller now owns.
  data_ = nullptr;
  count_ = capacity_ = 0;
  return data;
}

}  // namespace zyn
