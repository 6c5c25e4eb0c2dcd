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
  void RelocateMarkedWords(size_t size) const {
    const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_));
    const auto reach = static_cast<uint32_t>(size) + kReachPastBlock;
    for (size_t at = 0; at + sizeof(uint32_t) <= size; at += sizeof(uint32_t)) {
      uint32_t word;
      std::memcpy(&word, bytes_ + at, sizeof word);
      if ((word & kAddressMark) == 0) continue;
      word = base + (word & ~kAddressMark) % reach;
      std::memcpy(bytes_ + at, &word, sizeof word);
    }
  }

 private:
  static constexpr uint32_t kAddressMark = 0x80000000u;
  static constexpr uint32_t kReachPastBlock = 64;

  uint8_t* bytes_;
};

}  // namespace fuzz
