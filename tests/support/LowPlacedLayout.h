#pragma once
// A packer layout placed as the section loader leaves it, in a game-heap block: its address
// words hold low addresses in every build, including the ThreadSanitizer build of the threaded
// tests, which runs without the replaced global new (PlacedLayout's block is low only with it).

#include <cstdint>
#include <cstring>

#include "engine/core/memory/MemorySystem.h"
#include "tools/packer/archives/ByteLayout.h"

namespace test {

class LowPlacedLayout {
 public:
  explicit LowPlacedLayout(const packer::ByteLayout& layout)
      : size_(layout.bytes.size()),
        bytes_(static_cast<uint8_t*>(zyn::GameHeap().Alloc(size_ == 0 ? 1 : size_, zyn::kMemMisc))) {
    if (size_ != 0) std::memcpy(bytes_, layout.bytes.data(), size_);
    layout.FixUpPointers(bytes_);
  }
  ~LowPlacedLayout() { zyn::GameHeap().Free(bytes_); }
  LowPlacedLayout(const LowPlacedLayout&) = delete;
  LowPlacedLayout& operator=(const LowPlacedLayout&) = delete;

  template <typename T>
  T* As(uint32_t offset) const {
    return reinterpret_cast<T*>(bytes_ + offset);
  }
  uint8_t* data() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  size_t size_;
  uint8_t* bytes_;
};

}  // namespace test
