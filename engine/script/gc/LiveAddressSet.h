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

  void Add(const void* address) {
    // Most adds and removes land in a bitmap leaf that exists: one bit, no call.
    uint64_t* word = LeafWord(reinterpret_cast<uintptr_t>(address));
    const uint64_t bit = BitOf(reinterpret_cast<uintptr_t>(address));
    if (word == nullptr || (*word & bit) != 0) {
      AddSlowly(address);
      return;
    }
    *word |= bit;
    ++count_;
  }
  void Remove(const void* address) {
    uint64_t* word = LeafWord(reinterpret_cast<uintptr_t>(address));
    const uint64_t bit = BitOf(reinterpret_cast<uintptr_t>(address));
    if (word == nullptr || (*word & bit) == 0) {
      RemoveSlowly(address);
      return;
    }
    *word &= ~bit;
    --count_;
  }
  bool Contains(const void* address) const {
    const auto key = reinterpret_cast<uintptr_t>(address);
    if (key == 0 || count_ == 0) return false;
    if (InBitmap(key)) {
      const uint64_t* word = LeafWord(key);
      return word != nullptr && (*word & BitOf(key)) != 0;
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
  static uint64_t BitOf(uintptr_t key) { return uint64_t{1} << BitIndex(key); }
  /// The bitmap word of a key, null when the key is not a bitmap key or its leaf is not made.
  uint64_t* LeafWord(uintptr_t key) const {
    if (!InBitmap(key) || key == 0 || leaves_.IsEmpty()) return nullptr;
    uint64_t* leaf = leaves_[LeafIndex(key)];
    return leaf != nullptr ? leaf + WordIndex(key) : nullptr;
  }
  void AddSlowly(const void* address);
  void RemoveSlowly(const void* address);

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
