#pragma once
// The library's stack: nine slots of its own, then an overflow list made on first need,
// so the shallow stacks of tree walks take no allocation.

#include <cstdint>

#include "online/feldra/core/containers/TList.h"

namespace Feldra {

template <typename T>
class TStack : public ZObject {
 public:
  uint32_t Count() const { return count_; }

  void Push(const T& value) {
    if (count_ < kInlineSlots) {
      slots_[count_] = value;
    } else {
      if (overflow_.Capacity() == 0) overflow_.Reset(kOverflowCapacity);
      overflow_.Add(value);
    }
    ++count_;
  }
  /// Takes the top element; the stack must not be empty.
  T Pop() {
    --count_;
    if (count_ < kInlineSlots) return slots_[count_];
    T top = overflow_[overflow_.Count() - 1];
    overflow_.RemoveAt(overflow_.Count() - 1);
    return top;
  }
  /// The element `k` places below the top (0: the top).
  const T& Peek(uint32_t k) const {
    const uint32_t index = count_ - 1 - k;
    return index < kInlineSlots ? slots_[index] : overflow_[index - kInlineSlots];
  }
  void Clear() {
    overflow_.Reset(0);
    count_ = 0;
  }

 private:
  static constexpr uint32_t kInlineSlots = 9;
  static constexpr uint32_t kOverflowCapacity = 16;

  uint32_t count_ = 0;
  T slots_[kInlineSlots] = {};
  TList<T> overflow_;  // no storage until the tenth element
};

}  // namespace Feldra
