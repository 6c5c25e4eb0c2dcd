/*
 * Moves bits between memory and a buffer through one cursor, made of a byte index and a bit
 * position running from 7 down to 0. Reads and writes share that cursor, so reading back what was
 * written takes a second stream on the same buffer. Both copy whole bytes when the cursor is at a
 * byte boundary and go bit by bit otherwise.
 */
#include "net/kit/streams/BitStream.h"

#include <cstring>

namespace Corvane {

BitStream::BitStream(Buffer& buffer) : buffer_(buffer), bitCount_(buffer.GetLength() * 8) {}

bool BitStream::Write(const void* source, uint32_t bits) {
  const auto* bytes = static_cast<const uint8_t*>(source);
  uint32_t done = 0;
  // Twelve bits at a boundary copy one byte here, then the loop takes the four high bits of the
  // second byte.
  if (bitPosition_ == kFirstBit && bits >= 8) {
    const uint32_t whole = bits / 8;
    if (!buffer_.Write(bytes, whole, bytePosition_)) {
      error_ = true;
      return false;
    }
    bytePosition_ += whole;
    done = whole * 8;
  }
  for (; done < bits; ++done) {
    const bool bit = (bytes[done / 8] >> (kFirstBit - done % 8) & 1u) != 0;
    if (!WriteBit(bit)) {
      error_ = true;
      return false;
    }
  }
  // Only a write past the old end raises the readable bit count; overwriting earlier bits leaves
  // it alone.
  const uint32_t consumed = Consumed();
  if (consumed > bitCount_) bitCount_ = consumed;
  return true;
}

bool BitStream::WriteBit(bool bit) {
  // Buffer::At grows the block to one and a half times the index and the length with it.
  unsigned char* byte = buffer_.At(bytePosition_);
  if (byte == nullptr) return false;
  // Just this bit is changed, so neighbours already written in the same byte survive.
  const auto mask = static_cast<unsigned char>(1u << bitPosition_);
  *byte = bit ? (*byte | mask) : (*byte & ~mask);
  if (bitPosition_ == 0) {
    bitPosition_ = kFirstBit;
    ++bytePosition_;
  } else {
    --bitPosition_;
  }
  return true;
}

bool BitStream::Read(void* destination, uint32_t bits) {
  // Checked for the whole request up front, because ReadBit does no bounds check of its own.
  if (bits > GetRemainingBits()) {
    error_ = true;
    return false;
  }
  auto* bytes = static_cast<uint8_t*>(destination);
  uint32_t done = 0;
  if (bitPosition_ == kFirstBit && bits >= 8) {
    const uint32_t whole = bits / 8;
    std::memcpy(bytes, buffer_.GetData() + bytePosition_, whole);
    bytePosition_ += whole;
    done = whole * 8;
  }
  for (; done < bits; ++done) {
    // Cleared as each destination byte begins, so the unused low bits of a partial last byte end
    // up 0.
    if (done % 8 == 0) bytes[done / 8] = 0;
    if (ReadBit()) bytes[done / 8] = static_cast<uint8_t>(bytes[done / 8] | 1u << (kFirstBit - done % 8));
  }
  return true;
}

bool BitStream::ReadBit() {
  const bool bit = (buffer_.GetData()[bytePosition_] >> bitPosition_ & 1u) != 0;
  if (bitPosition_ == 0) {
    bitPosition_ = kFirstBit;
    ++bytePosition_;
  } else {
    --bitPosition_;
  }
  return bit;
}

}  // namespace Corvane
