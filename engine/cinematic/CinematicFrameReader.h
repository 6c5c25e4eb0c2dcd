#pragma once
// Word reads from the cinematic byte ring within one bounded record: every read checks the
// record's end first, so a record whose contents claim more than it holds fails instead of
// reading the next one. Positions count bytes from the stream's first byte; the ring's mask
// turns them into ring offsets.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zyn {

class CinematicFrameReader {
 public:
  CinematicFrameReader(const uint8_t* ring, uint32_t mask, uint32_t at, uint32_t end)
      : ring_(ring), mask_(mask), at_(at), end_(end) {}

  /// The next 32-bit word; false (nothing read) past the record's end.
  bool ReadWord(uint32_t* word) {
    if (end_ - at_ < sizeof(uint32_t)) return false;
    const uint32_t offset = at_ & mask_;
    if (uint64_t{offset} + sizeof(uint32_t) <= uint64_t{mask_} + 1) {
      std::memcpy(word, ring_ + offset, sizeof(uint32_t));
    } else {
      uint8_t bytes[sizeof(uint32_t)];
      for (uint32_t i = 0; i < sizeof(uint32_t); ++i) bytes[i] = ring_[(at_ + i) & mask_];
      std::memcpy(word, bytes, sizeof(uint32_t));
    }
    at_ += sizeof(uint32_t);
    return true;
  }
  bool ReadFloat(float* value) {
    uint32_t word = 0;
    if (!ReadWord(&word)) return false;
    std::memcpy(value, &word, sizeof word);
    return true;
  }
  bool ReadInt(int32_t* value) {
    uint32_t word = 0;
    if (!ReadWord(&word)) return false;
    *value = static_cast<int32_t>(word);
    return true;
  }
  /// Copies n bytes out; false past the record's end.
  bool ReadBytes(uint8_t* out, uint32_t n) {
    if (end_ - at_ < n) return false;
    for (uint32_t i = 0; i < n; ++i) out[i] = ring_[(at_ + i) & mask_];
    at_ += n;
    return true;
  }
  /// Moves past n bytes; false past the record's end.
  bool Skip(uint32_t n) {
    if (end_ - at_ < n) return false;
    at_ += n;
    return true;
  }
  uint32_t Position() const { return at_; }
  uint32_t Remaining() const { return end_ - at_; }
  /// The rest of the record as one run of bytes when it does not wrap round the ring, so a
  /// hot loop can read it without masking each word; null when it wraps.
  const uint8_t* ContiguousRest() const {
    const uint32_t offset = at_ & mask_;
    return uint64_t{offset} + Remaining() <= uint64_t{mask_} + 1 ? ring_ + offset : nullptr;
  }

 private:
  const uint8_t* ring_;
  uint32_t mask_;
  uint32_t at_;
  uint32_t end_;
};

/// Word reads from a record that lies in one run of bytes, with the same answers as
/// CinematicFrameReader's: every read checks the end first.
class CinematicSpanReader {
 public:
  CinematicSpanReader(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {}

  bool ReadWord(uint32_t* word) {
    if (end_ - at_ < static_cast<ptrdiff_t>(sizeof(uint32_t))) return false;
    std::memcpy(word, at_, sizeof(uint32_t));
    at_ += sizeof(uint32_t);
    return true;
  }
  bool ReadFloat(float* value) {
    if (end_ - at_ < static_cast<ptrdiff_t>(sizeof(float))) return false;
    std::memcpy(value, at_, sizeof(float));
    at_ += sizeof(float);
    return true;
  }
  const uint8_t* At() const { return at_; }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

}  // namespace zyn
