#pragma once
// The 24 single-byte code pages the text decoders know: iso-8859-1 to -11, -13 to -16,
// windows-1250 to -1257 and us-ascii, each mapping a byte to its Unicode code point.

#include <cstdint>

namespace Feldra {

struct SingleByteTable {
  static constexpr uint32_t kAsciiBytes = 0x80;

  const char* name;  // lower case
  uint16_t upper[256 - kAsciiBytes];  // bytes 0x80 to 0xFF; the lower half is ASCII

  uint16_t CodePoint(uint8_t byte) const { return byte < kAsciiBytes ? byte : upper[byte - kAsciiBytes]; }
};

/// The table of exactly this lower-case name, or null.
const SingleByteTable* FindSingleByteTable(const char* lowerCaseName);
uint32_t SingleByteTableCount();
const SingleByteTable& SingleByteTableAt(uint32_t index);

}  // namespace Feldra
