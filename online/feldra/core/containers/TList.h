#pragma once
// The library's array list: grows to n + n/2 elements (at least 8) when it needs room for
// n, and owns its elements by value (for pointers, only the pointers).
//
//   Feldra::TList<int> list(0);
//   list.Add(5);                                // capacity 8
//   for (auto it = list.Iterate(); !it.AtEnd(); it.Next()) use(it.Current());

#include <cstdint>
#include <vector>

#include "online/feldra/core/containers/HashOf.h"
#include "online/feldra/core/TAllocator.h"
#include "online/feldra/core/containers/TComparer.h"
#include "online/feldra/core/ZObject.h"

namespace Feldra {

template <typename T>
class TList : public ZObject, public IHashable {
 public:
  /// Room for `capacity` elements (none for 0), count 0.
  explicit TList(uint32_t capacity = 0) { elements_.reserve(capacity); }
  /// The same capacity and a copy of every element.
  TList(const TList& other) {
    elements_.reserve(other.Capacity());
    elements_ = other.elements_;
  }
  TList& operator=(const TList& other) {
    if (this != &other) {
      EnsureCapacity(other.Count());
      elements_ = other.elements_;
    }
    return *this;
  }

  uint32_t Count() const { return static_cast<uint32_t>(elements_.size()); }
  uint32_t Capacity() const { return static_cast<uint32_t>(elements_.capacity()); }

  /// Nothing when the capacity holds `n`; else room for n + n/2 elements, at least 8.
  void EnsureCapacity(uint32_t n) {
    if (Capacity() >= n) return;
    uint64_t grown = static_cast<uint64_t>(n) + n / 2;
    if (grown < kMinimumCapacity) grown = kMinimumCapacity;
    elements_.reserve(static_cast<size_t>(grown));
  }

  /// Appends the element and returns the stored copy.
  T& Add(const T& element) {
    EnsureCapacity(Count() + 1);
    elements_.push_back(element);
    return elements_.back();
  }
  /// Appends `n` elements (the byte lists' bulk append).
  void AddRange(const T* elements, uint32_t n) {
    EnsureCapacity(Count() + n);
    elements_.insert(elements_.end(), elements, elements + n);
  }
  /// The element at `index`, growing the list to hold it (new elements value-initialised).
  T& At(uint32_t index) {
    EnsureCapacity(index + 1);
    if (index >= Count()) elements_.resize(static_cast<size_t>(index) + 1);
    return elements_[index];
  }
  const T& operator[](uint32_t index) const { return elements_[index]; }
  T& operator[](uint32_t index) { return elements_[index]; }

  /// Moves every later element one place down.
  void RemoveAt(uint32_t index) { elements_.erase(elements_.begin() + index); }
  /// Removes the first element equal to `value`; nothing when there is none.
  void Remove(const T& value) {
    const TOperatorComparer<T> comparer;
    for (uint32_t i = 0; i < Count(); ++i) {
      if (comparer.Equals(elements_[i], value)) {
        RemoveAt(i);
        return;
      }
    }
  }
  /// Drops every element and keeps room for exactly `capacity` (none for 0).
  void Reset(uint32_t capacity) {
    std::vector<T, TAllocator<T>> fresh;
    fresh.reserve(capacity);
    elements_.swap(fresh);
  }

  /// The same count and every element equal, in order.
  bool Equals(const TList& other) const {
    if (Count() != other.Count()) return false;
    const TOperatorComparer<T> comparer;
    for (uint32_t i = 0; i < Count(); ++i)
      if (!comparer.Equals(elements_[i], other.elements_[i])) return false;
    return true;
  }

  /// Every element's hash, in order, from the seed, then finished.
  uint32_t GetHashCode() const override {
    uint32_t h = HashSeed();
    for (const T& element : elements_) h = HashAdd(h, HashOf(element));
    return HashFinish(h);
  }

  /// Walks the list by index; removing the current element leaves the next at that index.
  class ZIterator {
   public:
    explicit ZIterator(TList& list) : list_(list) {}
    bool AtEnd() const { return index_ >= list_.Count(); }
    void Next() { ++index_; }
    T& Current() const { return list_[index_]; }
    void RemoveCurrent() { list_.RemoveAt(index_); }

   private:
    TList& list_;
    uint32_t index_ = 0;
  };
  ZIterator Iterate() { return ZIterator(*this); }

  const T* begin() const { return elements_.data(); }
  const T* end() const { return elements_.data() + elements_.size(); }

 private:
  static constexpr uint32_t kMinimumCapacity = 8;
  std::vector<T, TAllocator<T>> elements_;
};

}  // namespace Feldra
