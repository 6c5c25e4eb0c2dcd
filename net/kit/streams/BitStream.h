#pragma once
// Writes and reads a buffer as a stream of bits, most significant bit of each byte first.
// Whole bytes at a byte boundary are copied as they are, so a writer that keeps to byte
// boundaries leaves exactly the memory bytes of the values it wrote.
//
//   Corvane::Buffer buffer(8);
//   Corvane::BitStream out(buffer);
//   out.Write(&address, 32);
//   out.Write(&port, 16);
//   ...
//   Corvane::BitStream in(buffer);     // reads up to the buffer's length
//   uint32_t signature = 0;
//   if (!in.Read(&signature, 32)) return;
//
// The bits of a value are taken from its bytes in memory order, and from each byte from
// its most significant bit down; a value of n bits that is not a whole number of bytes
// uses the high bits of its last byte.

#include <cstdint>

#include "net/kit/streams/Buffer.h"

namespace Corvane {

class BitStream {
 public:
  /// The bit position of a fresh byte: its most significant bit.
  static constexpr uint8_t kFirstBit = 7;

  /// A stream at the start of the buffer; reads stop at its length.
  explicit BitStream(Buffer& buffer);

  /// Writes the first n bits of source, growing the buffer by at least half its capacity
  /// when it must; false (error flag set) when the buffer cannot grow.
  bool Write(const void* source, uint32_t bits);
  /// Reads n bits into destination (whole bytes, the unused low bits of a last partial byte
  /// cleared); when fewer remain, sets the error flag, reads nothing and answers false.
  bool Read(void* destination, uint32_t bits);

  /// True once a read or write failed.
  bool HasError() const { return error_; }
  /// Bits left to read.
  uint32_t GetRemainingBits() const { return bitCount_ - Consumed(); }

 private:
  uint32_t Consumed() const { return bytePosition_ * 8 + (kFirstBit - bitPosition_); }
  bool WriteBit(bool bit);
  bool ReadBit();

  Buffer& buffer_;
  uint32_t bytePosition_ = 0;
  uint8_t bitPosition_ = kFirstBit;
  uint32_t bitCount_;
  bool error_ = false;
};

}  // namespace Corvane
