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

 private:
  uint8_t* bytes_;
};

}  // namespace fuzz
