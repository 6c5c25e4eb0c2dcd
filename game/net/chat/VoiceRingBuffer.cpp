/*
 * Keeps bytes in arrival order with only a read position and a fill count. The write position is
 * derived from those two, so Write and Read each need at most two copies around the buffer's end.
 */
#include "game/net/chat/VoiceRingBuffer.h"

#include <algorithm>
#include <cstring>

namespace zyn {

void VoiceRingBuffer::Reset(size_t capacity) {
  bytes_.assign(capacity, 0);
  readAt_ = 0;
  used_ = 0;
}

bool VoiceRingBuffer::Write(const uint8_t* data, size_t count) {
  if (count > Free()) return false;
  // The divisor is at least 1, so an empty write to a ring without capacity does not divide by
  // zero.
  size_t writeAt = (readAt_ + used_) % std::max<size_t>(bytes_.size(), 1);
  // With capacity 8, readAt_ 5 and used_ 2, writing 4 bytes puts 1 at offset 7 and 3 at offset 0.
  const size_t first = std::min(count, bytes_.size() - writeAt);
  if (first != 0) std::memcpy(bytes_.data() + writeAt, data, first);
  if (count != first) std::memcpy(bytes_.data(), data + first, count - first);
  used_ += count;
  return true;
}

size_t VoiceRingBuffer::Read(uint8_t* out, size_t count) {
  count = std::min(count, used_);
  const size_t first = std::min(count, bytes_.size() - readAt_);
  if (first != 0) std::memcpy(out, bytes_.data() + readAt_, first);
  if (count != first) std::memcpy(out + first, bytes_.data(), count - first);
  // A read of nothing skips the modulo, which would divide by zero on a ring without capacity.
  readAt_ = count == 0 ? readAt_ : (readAt_ + count) % bytes_.size();
  used_ -= count;
  return count;
}

}  // namespace zyn
