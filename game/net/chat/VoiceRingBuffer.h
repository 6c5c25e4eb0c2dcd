#pragma once
// One speaker's decoded voice between its packets and the mixer: a byte ring of fixed
// capacity that takes a write whole or not at all, so a sample is never split.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyn {

class VoiceRingBuffer {
 public:
  /// Empties the ring and gives it room for `capacity` bytes.
  void Reset(size_t capacity);
  size_t Capacity() const { return bytes_.size(); }
  size_t Used() const { return used_; }
  size_t Free() const { return bytes_.size() - used_; }
  /// Writes all `count` bytes when they fit in the free space; false (nothing written) else.
  bool Write(const uint8_t* data, size_t count);
  /// Reads up to `count` bytes into `out`; answers how many were read.
  size_t Read(uint8_t* out, size_t count);

 private:
  std::vector<uint8_t> bytes_;
  size_t readAt_ = 0;
  size_t used_ = 0;
};

}  // namespace zyn
