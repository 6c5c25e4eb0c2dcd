#pragma once
// A block of the game heap (a low address), for inputs whose words hold addresses as loaded
// data does: the fuzz targets link without the replaced global new.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"

namespace fuzz {

class LowBlock {
 public:
  LowBlock(const void* bytes, size_t size)
      : bytes_(static_cast<uint8_t*>(zyn::GameHeap().Alloc(size == 0 ? 1 : size, zyn::kMemMisc))) {
    if (size != 0) std::memcpy(bytes_, bytes, size);
  }
  LowBlock(const LowBlock&) = delete;
  LowBlock& operator=(const LowBlock&) = delete;
  ~LowBlock() { zyn::GameHeap().Free(bytes_); }
  uint8_t* get() const { return bytes_; }

  // Turns every word with the top bit set into an address inside the block (or a little past
  // its end, so the checks meet pointers that run out of it), as a section's relocations
  // would: the rest of the word picks the offset.
  void RelocateMarkedWords(size_t size) const { RelocateMarkedWords(size, 0, size); }
  /// The same for the words of [from, from + count) only, in a block of `size` bytes.
  void RelocateMarkedWords(size_t size, size_t from, size_t count) const {
    RelocateMarkedWordsIn(bytes_, size, from, count);
  }
  /// The same for bytes placed elsewhere in low memory (a section's own block, say).
  static void RelocateMarkedWordsIn(uint8_t* bytes, size_t size) { RelocateMarkedWordsIn(bytes, size, 0, size); }
  static void RelocateMarkedWordsIn(uint8_t* bytes, size_t size, size_t from, size_t count) {
    const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes));
    const auto reach = static_cast<uint32_t>(size) + kReachPastBlock;
    for (size_t at = from; at + sizeof(uint32_t) <= from + count; at += sizeof(uint32_t)) {
      uint32_t word;
      std::memcpy(&word, bytes + at, sizeof word);
      if ((word & kAddressMark) == 0) continue;
      word = base + (word & ~kAddressMark) % reach;
      std::memcpy(bytes + at, &word, sizeof word);
    }
  }

  /// The block's address as a data word.
  uint32_t Base() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_)); }

  /// A non-zero word below `size` is an offset into the block: its address, as loading fixes up
  /// object data. Other words stay as they are.
  uint32_t RelocateOffset(uint32_t word, size_t size) const {
    return word != 0 && word < size ? word + Base() : word;
  }

  /// Every aligned word of the block through RelocateOffset.
  void RelocateOffsetWords(size_t size) const {
    for (size_t at = 0; at + sizeof(uint32_t) <= size; at += sizeof(uint32_t)) {
      uint32_t word;
      std::memcpy(&word, bytes_ + at, sizeof word);
      word = RelocateOffset(word, size);
      std::memcpy(bytes_ + at, &word, sizeof word);
    }
  }

  /// True for null and for an address inside the block's first `size` bytes.
  bool HoldsOrNull(const void* p, size_t size) const {
    const auto* b = static_cast<const uint8_t*>(p);
    return p == nullptr || (b >= bytes_ && b < bytes_ + size);
  }

  /// The top bit marks a word of the input as a reference (its offset below).
  static constexpr uint32_t kAddressMark = 0x80000000u;

 private:
  static constexpr uint32_t kReachPastBlock = 64;

  uint8_t* bytes_;
};

}  // namespace fuzz
