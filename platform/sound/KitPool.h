#pragma once
// The sound kit's memory: one block the program hands over, carved first-fit with
// neighbouring free chunks joined again. The kit allocates only from here; the statistics
// (bytes in use now and at most) let the program learn what a sound costs. The MPEG library
// cannot be given an allocator: what its decoders hold is counted beside the pool.
//
//   zyn::KitPool pool;
//   pool.Initialize(block, 0x2500000);
//   void* p = pool.Alloc(4096);  ...  pool.Free(p);
//   pool.CurrentBytes();          // what is handed out, chunk headers included
//
// Thread-safe: the mixer thread and the main thread both allocate.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

namespace zyn {

class KitPool {
 public:
  /// Takes [block, block + size) as the pool; what was in use before is forgotten.
  void Initialize(void* block, size_t size);
  /// True once a block was given.
  bool IsInitialized() const { return base_ != nullptr; }
  /// Drops the block (the owner frees it).
  void Reset();
  /// A 16-byte aligned block of at least size bytes, null when none is free.
  void* Alloc(size_t size);
  /// Gives back a block from Alloc (null is ignored).
  void Free(void* block);
  /// Bytes in use now and the most so far: handed out (with their chunk headers), plus what
  /// the kit's libraries hold outside the pool.
  uint64_t CurrentBytes() const;
  uint64_t MaxBytes() const;
  /// Counts memory the kit's libraries take from the C heap (negative: given back).
  void CountOutside(int64_t bytes);
  /// The part of CurrentBytes outside the pool.
  uint64_t OutsideBytes() const;
  /// The pool's size.
  uint64_t Capacity() const { return size_; }
  /// True when the address lies inside the pool.
  bool Owns(const void* block) const;

 private:
  struct Chunk {
    size_t size;  // the whole chunk, header included
    Chunk* next;  // next free chunk by address (free chunks only)
  };
  static constexpr size_t kAlign = 16;
  static constexpr size_t kHeader = kAlign;  // keeps the payload aligned

  mutable std::mutex lock_;
  uint8_t* base_ = nullptr;
  size_t size_ = 0;
  Chunk* free_ = nullptr;
  uint64_t current_ = 0;
  uint64_t outside_ = 0;  // kept across Initialize: the libraries' memory is not the block's
  uint64_t max_ = 0;
};

/// A growable array of plain values kept in a kit pool (the kit's lists of inputs,
/// channels and children).
template <typename T>
class KitArray {
 public:
  KitArray() = default;
  KitArray(const KitArray&) = delete;
  KitArray& operator=(const KitArray&) = delete;
  ~KitArray() { Clear(); }
  /// Appends; false when the pool is out of memory.
  bool Push(KitPool& pool, const T& value) {
    if (count_ == capacity_) {
      const uint32_t grown = capacity_ == 0 ? 4 : capacity_ * 2;
      T* items = static_cast<T*>(pool.Alloc(sizeof(T) * grown));
      if (items == nullptr) return false;
      for (uint32_t i = 0; i < count_; ++i) items[i] = items_[i];
      if (items_ != nullptr) pool_->Free(items_);
      items_ = items;
      capacity_ = grown;
      pool_ = &pool;
    }
    items_[count_++] = value;
    return true;
  }
  /// Removes the first equal value, keeping the order; false when absent.
  bool Remove(const T& value) {
    for (uint32_t i = 0; i < count_; ++i) {
      if (!(items_[i] == value)) continue;
      for (uint32_t j = i + 1; j < count_; ++j) items_[j - 1] = items_[j];
      --count_;
      return true;
    }
    return false;
  }
  bool Contains(const T& value) const {
    for (uint32_t i = 0; i < count_; ++i) {
      if (items_[i] == value) return true;
    }
    return false;
  }
  void Insert(KitPool& pool, uint32_t at, const T& value) {
    if (!Push(pool, value)) return;
    for (uint32_t i = count_ - 1; i > at; --i) items_[i] = items_[i - 1];
    items_[at] = value;
  }
  void Clear() {
    if (items_ != nullptr) pool_->Free(items_);
    items_ = nullptr;
    count_ = capacity_ = 0;
  }
  uint32_t Count() const { return count_; }
  T& operator[](uint32_t i) { return items_[i]; }
  const T& operator[](uint32_t i) const { return items_[i]; }

 private:
  T* items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  KitPool* pool_ = nullptr;
};

/// Makes a T in pool memory; null when the pool is full.
template <typename T, typename... Args>
T* KitNew(KitPool& pool, Args&&... args) {
  void* block = pool.Alloc(sizeof(T));
  return block != nullptr ? new (block) T(std::forward<Args>(args)...) : nullptr;
}

/// Destroys and frees what KitNew made (null is ignored).
template <typename T>
void KitDelete(KitPool& pool, T* object) {
  if (object == nullptr) return;
  object->~T();
  pool.Free(object);
}

}  // namespace zyn
