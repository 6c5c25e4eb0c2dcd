#pragma once
// A set of the addresses of live things of one kind (collectable objects, struct-reference
// holders), so that a word from a script can be asked about without reading the memory it
// points at. Adding and dropping happen at every birth and death, so they must stay cheap.
//
// Addresses below 4 GiB on an 8-byte boundary (every engine block) are bits of a two-level
// bitmap: no hashing, and things born together share cache lines. Any other address goes
// to one flat open-addressing table (no allocation per entry).
//
//   LiveAddressSet live;
//   live.Add(object);  ...  if (live.Contains(word)) ...  live.Remove(object);

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

class LiveAddressSet {
 public:
  LiveAddressSet() = default;
  ~LiveAddressSet();
  LiveAddressSet(const LiveAddressSet&) = delete;
  LiveAddressSet& operator=(const LiveAddressSet&) = delete;

  void Add(const void* address);
  void Remove(const void* address);
  bool Contains(const void* address) const {
    const auto key = reinterpret_cast<uintptr_t>(address);
    if (key == 0 || count_ == 0) return false;
    if (InBitmap(key)) {
      if (leaves_.IsEmpty()) return false;
      const uint64_t* leaf = leaves_[LeafIndex(key)];
      return leaf != nullptr && (leaf[WordIndex(key)] >> BitIndex(key) & 1u) != 0;
    }
    return ContainsHashed(key);
  }
  uint32_t Count() const { return count_; }

 private:
  static constexpr uint32_t kGranuleShift = 3;
  static constexpr uint32_t kLeafShift = 15;  // granules per leaf: 2^15, a 4 KiB bitmap
  static constexpr uint32_t kLeafWords = (1u << kLeafShift) / 64;
  static constexpr uint32_t kLeaves = 1u << (32 - kGranuleShift - kLeafShift);

  static bool InBitmap(uintptr_t key) { return (key >> 32) == 0 && (key & ((1u << kGranuleShift) - 1)) == 0; }
  static uint32_t LeafIndex(uintptr_t key) { return static_cast<uint32_t>(key >> (kGranuleShift + kLeafShift)); }
  static uint32_t WordIndex(uintptr_t key) {
    return (static_cast<uint32_t>(key >> kGranuleShift) & ((1u << kLeafShift) - 1)) >> 6;
  }
  static uint32_t BitIndex(uintptr_t key) { return static_cast<uint32_t>(key >> kGranuleShift) & 63u; }

  void AddHashed(uintptr_t key);
  void RemoveHashed(uintptr_t key);
  bool ContainsHashed(uintptr_t key) const;
  uint32_t Home(uintptr_t key) const;
  void Grow();

  Array<uint64_t*> leaves_;  // kLeaves long once anything was added; null: no bit set there yet
  Array<uintptr_t> slots_;   // 0: empty; a power of two long
  uint32_t hashedCount_ = 0;
  uint32_t count_ = 0;
};

}  // namespace zyn
