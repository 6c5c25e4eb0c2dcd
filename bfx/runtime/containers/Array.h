#pragma once
// The middleware's growable array of plain elements, allocated in a memory category: a full
// array doubles its capacity (1 when empty). Elements are copied bytewise when it grows.
//
//   bfx::Array<Space*> spaces(bfx::kCategorySystem);
//   spaces.Push(space);
//   spaces.RemoveBySwap(0);      // the last element takes its place

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

template <typename T>
class Array {
  static_assert(std::is_trivially_copyable_v<T>, "elements move bytewise");

 public:
  explicit Array(uint8_t category) : category_(category) {}
  ~Array() { ClearAndFree(); }
  Array(const Array&) = delete;
  Array& operator=(const Array&) = delete;

  /// Appends a copy of `value` (which may be an element of this array).
  void Push(const T& value) {
    const T copy = value;
    if (count_ == capacity_) Grow(capacity_ == 0 ? 1 : capacity_ * 2);
    buffer_[count_++] = copy;
  }
  /// Reallocates to `capacity` elements, keeping the first `Count()`.
  void Grow(int32_t capacity) {
    T* grown = static_cast<T*>(AllocFromSystem(sizeof(T) * static_cast<size_t>(capacity), category_));
    if (count_ > 0) std::memcpy(grown, buffer_, sizeof(T) * static_cast<size_t>(count_));
    FreeToSystem(buffer_);
    buffer_ = grown;
    capacity_ = capacity;
  }
  /// Overwrites element `index` with the last and drops the last.
  void RemoveBySwap(int32_t index) { buffer_[index] = buffer_[--count_]; }
  /// Frees the buffer; count and capacity become 0.
  void ClearAndFree() {
    FreeToSystem(buffer_);
    buffer_ = nullptr;
    count_ = 0;
    capacity_ = 0;
  }
  /// Drops the last element.
  void PopBack() { --count_; }
  /// Empties the array, keeping its buffer.
  void Clear() { count_ = 0; }

  T& operator[](int32_t index) { return buffer_[index]; }
  const T& operator[](int32_t index) const { return buffer_[index]; }
  T* begin() { return buffer_; }
  T* end() { return buffer_ + count_; }
  const T* begin() const { return buffer_; }
  const T* end() const { return buffer_ + count_; }
  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  uint8_t GetCategory() const { return static_cast<uint8_t>(category_); }

 private:
  T* buffer_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  uint32_t category_;
};

/// Appends `value` when the array does not hold it yet; whether it was appended.
template <typename T>
bool PushUnique(Array<T>* array, const T& value) {
  for (const T& held : *array) {
    if (held == value) return false;
  }
  array->Push(value);
  return true;
}

}  // namespace bfx
