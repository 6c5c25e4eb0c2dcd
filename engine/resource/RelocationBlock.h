#pragma once
// One section's relocation block, gathered from deliveries of any size before the
// section's data arrives: the loose-file reader and the archive batches both fill one.
//
//   block.Start(record.RelocationSize());
//   used += block.Gather(data + used, left);   // until block.Complete()
//   ApplyRelocations(..., block.Bytes(), block.Size()); block.Clear();

#include <cstdint>
#include <cstring>

namespace zyn {

class RelocationBlock {
 public:
  RelocationBlock() = default;
  RelocationBlock(const RelocationBlock&) = delete;
  RelocationBlock& operator=(const RelocationBlock&) = delete;
  ~RelocationBlock() { Clear(); }

  /// Drops any block held and makes room for `size` bytes (none for 0).
  void Start(uint32_t size) {
    Clear();
    size_ = size;
    bytes_ = size != 0 ? new uint8_t[size] : nullptr;
  }
  /// Copies what the block still lacks from `data` (at most `left` bytes); the bytes taken.
  uint32_t Gather(const uint8_t* data, uint32_t left) {
    const uint32_t want = size_ - fill_;
    const uint32_t step = left < want ? left : want;
    if (step != 0) memcpy(bytes_ + fill_, data, step);
    fill_ += step;
    return step;
  }
  bool Complete() const { return fill_ == size_; }
  /// The gathered bytes, or null when no block is held.
  const uint8_t* Bytes() const { return bytes_; }
  uint32_t Size() const { return size_; }
  /// Hands the bytes to a new owner (who frees them with delete[]).
  uint8_t* Release() {
    uint8_t* bytes = bytes_;
    bytes_ = nullptr;
    size_ = fill_ = 0;
    return bytes;
  }
  void Clear() { delete[] Release(); }

 private:
  uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
  uint32_t fill_ = 0;
};

}  // namespace zyn
