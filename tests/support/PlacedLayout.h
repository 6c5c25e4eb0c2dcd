#pragma once
// A packer layout placed in memory as the section loader leaves it: the bytes copied into a
// heap block (a low address) and every noted pointer word fixed up to the block's address.

#include <cstdint>
#include <cstring>
#include <memory>

#include "tools/packer/archives/ByteLayout.h"

namespace test {

class PlacedLayout {
 public:
  explicit PlacedLayout(const packer::ByteLayout& layout)
      : size_(layout.bytes.size()), bytes_(new uint8_t[size_ == 0 ? 1 : size_]) {
    if (size_ != 0) std::memcpy(bytes_.get(), layout.bytes.data(), size_);
    layout.FixUpPointers(bytes_.get());
  }
  uint8_t* At(uint32_t offset) const { return bytes_.get() + offset; }
  template <typename T>
  T* As(uint32_t offset) const {
    return reinterpret_cast<T*>(At(offset));
  }
  uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }

 private:
  size_t size_;
  std::unique_ptr<uint8_t[]> bytes_;
};

}  // namespace test
