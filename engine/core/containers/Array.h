#pragma once
// The engine's growable array: {count, capacity, data} on the game heap.
//
//   zyn::Array<Contact> contacts;
//   contacts.Reserve(64);                       // exactly 64 elements
//   contacts.PushBack(contact);                 // capacity 1, 2, 4, 8 ... when it runs out
//   for (Contact& c : contacts) ...
//   contacts.Erase(contacts.begin(), contacts.begin() + 2);
//
//   zyn::Array<uint32_t> words = zyn::Array<uint32_t>::View(loaded, wordCount);
//
// Capacity 0 with a non-null data pointer marks a view on storage that someone else
// owns: it is never freed or destroyed through the array, and a copy of a view is a
// view on the same storage. A view that has to grow first copies its elements into a
// block of its own. An owning array moves its elements when it reallocates (or copies
// them bitwise when the type allows) and frees its block when it reallocates, is
// assigned over or is destroyed. Capacities stay within 32 bits; a request beyond that
// is fatal, as running out of game heap is.

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/FatalError.h"
#include "engine/core/containers/ContainerMemory.h"

namespace zyn {

template <typename T>
class Array {
 public:
  /// An empty owning array; allocates nothing.
  Array() = default;

  /// A view on count elements owned elsewhere.
  static Array View(T* data, uint32_t count) {
    Array view;
    view.mData = data;
    view.mCount = count;
    return view;
  }

  /// An owning copy with capacity = count; a view copies as a view of the same storage.
  Array(const Array& other) { CopyFrom(other); }

  /// Takes over the other array's storage (or view); the other is left empty.
  Array(Array&& other) noexcept
      : mCount(std::exchange(other.mCount, 0)),
        mCapacity(std::exchange(other.mCapacity, 0)),
        mData(std::exchange(other.mData, nullptr)) {}

  /// Ignores self-assignment; frees an owned block, then copies as the copy constructor.
  Array& operator=(const Array& other) {
    if (this != &other) {
      Release();
      CopyFrom(other);
    }
    return *this;
  }

  /// Frees an owned block and takes over the other array's storage.
  Array& operator=(Array&& other) noexcept {
    if (this != &other) {
      Release();
      mCount = std::exchange(other.mCount, 0);
      mCapacity = std::exchange(other.mCapacity, 0);
      mData = std::exchange(other.mData, nullptr);
    }
    return *this;
  }

  ~Array() { Release(); }

  /// Elements in use.
  uint32_t Count() const { return mCount; }
  /// Elements allocated; 0 for a view or an array that owns nothing.
  uint32_t Capacity() const { return mCapacity; }
  /// True when no element is in use.
  bool IsEmpty() const { return mCount == 0; }
  /// True for a view on storage owned elsewhere.
  bool IsView() const { return mCapacity == 0 && mData != nullptr; }

  T* Data() { return mData; }
  const T* Data() const { return mData; }
  T* begin() { return mData; }
  T* end() { return mData + mCount; }
  const T* begin() const { return mData; }
  const T* end() const { return mData + mCount; }

  T& operator[](uint32_t index) {
    assert(index < mCount);
    return mData[index];
  }
  const T& operator[](uint32_t index) const {
    assert(index < mCount);
    return mData[index];
  }
  /// The last element; the array must not be empty.
  T& Back() {
    assert(mCount > 0);
    return mData[mCount - 1];
  }

  /// When the capacity is below n: reallocates to exactly n elements (never fewer than
  /// the count, so a view keeps its elements).
  void Reserve(uint32_t n) {
    if (mCapacity < n) Reallocate(n > mCount ? n : mCount);
  }

  /// Sets the count to n: grows the capacity to exactly n when needed, fills new
  /// elements with a copy of fill, destroys the elements beyond n.
  void Resize(uint32_t n, const T& fill = T()) {
    if (n <= mCount) {
      DestroyOwned(mData + n, mCount - n);
      mCount = n;
      return;
    }
    if (mCapacity < n) {
      const T value(fill);  // fill may live in the block about to be replaced
      Reserve(n);
      ConstructFill(mData + mCount, n - mCount, value);
    } else {
      ConstructFill(mData + mCount, n - mCount, fill);
    }
    mCount = n;
  }

  /// Appends a copy of value; when full, the capacity doubles (1 when it was 0).
  T& PushBack(const T& value) { return EmplaceBack(value); }
  /// Appends value by moving it.
  T& PushBack(T&& value) { return EmplaceBack(std::move(value)); }

  /// Appends an element built from the arguments, growing as PushBack does.
  template <typename... Args>
  T& EmplaceBack(Args&&... args) {
    if (mCount < mCapacity) {
      T* slot = new (mData + mCount) T(std::forward<Args>(args)...);
      ++mCount;
      return *slot;
    }
    // The arguments may refer to an element of the old block: build the new element
    // in the new block before the old one goes.
    const uint32_t newCapacity = GrownCapacity(uint64_t{mCount} + 1);
    T* block = Allocate(newCapacity);
    T* slot = new (block + mCount) T(std::forward<Args>(args)...);
    Adopt(block, newCapacity);
    ++mCount;
    return *slot;
  }

  /// Inserts copies of [first, last) before position; returns the first inserted element.
  /// When the capacity is short the result is built in a new block of
  /// max(2 * capacity or 1, count + inserted) elements; otherwise the tail moves up in place.
  T* Insert(T* position, const T* first, const T* last) {
    assert(position >= mData && position <= mData + mCount && first <= last);
    const uint32_t index = static_cast<uint32_t>(position - mData);
    const uint64_t inserted = static_cast<uint64_t>(last - first);
    if (inserted == 0) return position;
    if (first < mData + mCount && last > mData) {
      // The range lies in this array and would move under the copy: insert a copy of it.
      const Array source(first, static_cast<uint32_t>(inserted));
      return Insert(mData + index, source.begin(), source.end());
    }
    const uint32_t count = static_cast<uint32_t>(inserted);
    if (uint64_t{mCount} + inserted > mCapacity) {
      InsertIntoNewBlock(index, first, count);
    } else {
      InsertInPlace(index, first, count);
    }
    mCount += count;
    return mData + index;
  }

  /// Removes the element at index, moving the tail down.
  void EraseAt(uint32_t index) {
    assert(index < mCount);
    Erase(mData + index, mData + index + 1);
  }

  /// Removes [first, last), moving the tail down; returns first.
  T* Erase(T* first, T* last) {
    assert(first >= mData && first <= last && last <= mData + mCount);
    const uint32_t removed = static_cast<uint32_t>(last - first);
    if (removed == 0) return first;
    T* end = mData + mCount;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memmove(static_cast<void*>(first), last, sizeof(T) * static_cast<size_t>(end - last));
    } else {
      for (T *to = first, *from = last; from != end; ++to, ++from) *to = std::move(*from);
    }
    DestroyOwned(end - removed, removed);
    mCount -= removed;
    return first;
  }

  /// For plain elements already written into the reserved storage: sets the count to n
  /// (at most the capacity) without touching the elements.
  void SetCount(uint32_t n)
    requires std::is_trivially_copyable_v<T>
  {
    assert(n <= mCapacity || (mCapacity == 0 && n <= mCount));
    mCount = n;
  }

  /// Destroys every element; keeps the storage.
  void Clear() {
    DestroyOwned(mData, mCount);
    mCount = 0;
  }

  /// Destroys the elements and frees an owned block; the array becomes empty and owns nothing.
  void Release() {
    if (mCapacity != 0) {
      DestroyOwned(mData, mCount);
      ContainerFree(mData);
    }
    mData = nullptr;
    mCount = 0;
    mCapacity = 0;
  }

 private:
  // An owning array of count copies of [first, first + count).
  Array(const T* first, uint32_t count) {
    if (count == 0) return;
    mData = Allocate(count);
    mCapacity = count;
    CopyConstruct(mData, first, count);
    mCount = count;
  }

  void CopyFrom(const Array& other) {
    if (other.mCapacity == 0) {  // a view stays a view; an empty array stays empty
      mData = other.mData;
      mCount = other.mCount;
      mCapacity = 0;
      return;
    }
    mData = nullptr;
    mCount = 0;
    mCapacity = 0;
    if (other.mCount == 0) return;
    mData = Allocate(other.mCount);
    mCapacity = other.mCount;
    CopyConstruct(mData, other.mData, other.mCount);
    mCount = other.mCount;
  }

  static T* Allocate(uint32_t capacity) {
    return static_cast<T*>(ContainerAlloc(ContainerBytes(capacity, sizeof(T)), kMemContainerArray));
  }

  // Doubles the capacity (1 from 0), and more when `needed` asks for it.
  uint32_t GrownCapacity(uint64_t needed) const {
    const uint64_t doubled = mCapacity != 0 ? uint64_t{mCapacity} * 2 : 1;
    uint64_t capacity = doubled > needed ? doubled : needed;
    if (needed > UINT32_MAX) {
      FatalError("Array capacity overflow: %llu elements of %zu bytes\n",
                 static_cast<unsigned long long>(needed), sizeof(T));
    }
    if (capacity > UINT32_MAX) capacity = UINT32_MAX;
    return static_cast<uint32_t>(capacity);
  }

  void Reallocate(uint32_t newCapacity) {
    T* block = Allocate(newCapacity);
    Adopt(block, newCapacity);
  }

  // Moves the elements into block (copies them out of a view) and frees an owned old block.
  void Adopt(T* block, uint32_t newCapacity) {
    Relocate(block, mData, mCount);
    if (mCapacity != 0) ContainerFree(mData);
    mData = block;
    mCapacity = newCapacity;
  }

  // Builds count elements at dest from src: moved out of an owned block (and destroyed
  // there), copied out of a view.
  void Relocate(T* dest, T* src, uint32_t count) {
    if (count == 0) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memcpy(static_cast<void*>(dest), src, sizeof(T) * count);
    } else if (mCapacity == 0) {
      CopyConstruct(dest, src, count);
    } else {
      for (uint32_t i = 0; i < count; ++i) {
        new (dest + i) T(std::move(src[i]));
        src[i].~T();
      }
    }
  }

  void InsertIntoNewBlock(uint32_t index, const T* first, uint32_t count) {
    const uint32_t newCapacity = GrownCapacity(uint64_t{mCount} + count);
    T* block = Allocate(newCapacity);
    CopyConstruct(block + index, first, count);
    Relocate(block, mData, index);
    Relocate(block + index + count, mData + index, mCount - index);
    if (mCapacity != 0) ContainerFree(mData);
    mData = block;
    mCapacity = newCapacity;
  }

  void InsertInPlace(uint32_t index, const T* first, uint32_t count) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memmove(static_cast<void*>(mData + index + count), mData + index,
                   sizeof(T) * (mCount - index));
      std::memcpy(static_cast<void*>(mData + index), first, sizeof(T) * count);
    } else {
      // Slots at or beyond the old count are raw storage and get constructed; the
      // others hold live (or moved-from) elements and get assigned.
      for (uint32_t i = mCount + count; i-- > index + count;) {
        if (i >= mCount) {
          new (mData + i) T(std::move(mData[i - count]));
        } else {
          mData[i] = std::move(mData[i - count]);
        }
      }
      for (uint32_t j = 0; j < count; ++j) {
        if (index + j >= mCount) {
          new (mData + index + j) T(first[j]);
        } else {
          mData[index + j] = first[j];
        }
      }
    }
  }

  static void CopyConstruct(T* dest, const T* src, uint32_t count) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (count != 0) std::memcpy(static_cast<void*>(dest), src, sizeof(T) * count);
    } else {
      for (uint32_t i = 0; i < count; ++i) new (dest + i) T(src[i]);
    }
  }

  static void ConstructFill(T* dest, uint32_t count, const T& value) {
    for (uint32_t i = 0; i < count; ++i) new (dest + i) T(value);
  }

  // Elements of a view belong to its owner and are left alone.
  void DestroyOwned(T* first, uint32_t count) {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      if (mCapacity == 0) return;
      for (uint32_t i = 0; i < count; ++i) first[i].~T();
    }
  }

  uint32_t mCount = 0;
  uint32_t mCapacity = 0;  // 0: owns nothing (a view when mData is set)
  T* mData = nullptr;
};

/// The same layout with byte elements.
using ByteArray = Array<uint8_t>;

/// For records that embed an array but do not own it through a destructor: frees each
/// embedded block whose capacity is non-zero, leaving views alone.
template <typename Record, typename U>
void FreeElementBuffers(Record* first, Record* last, Array<U> Record::*member) {
  for (Record* record = first; record != last; ++record) (record->*member).Release();
}

}  // namespace zyn
