#pragma once
// The chain a symbol name hashes to: the name's bytes in little-endian groups of four (the
// last group zero-filled), h = (h * 64 + group) mod 8191. Case-sensitive, and built from
// single bytes so a name at any address is read where it lies.

#include <cstdint>

namespace zyn {

/// Chains of the symbol table: a prime, so the group sums spread.
constexpr uint32_t kSymbolChainCount = 8191;

/// The chain (0 to kSymbolChainCount - 1) of a zero-terminated name.
constexpr uint32_t HashSymbolName(const char* text) {
  uint32_t h = 0;
  while (*text != '\0') {
    uint32_t group = 0;
    for (uint32_t shift = 0; shift < 32 && *text != '\0'; shift += 8, ++text) {
      group |= static_cast<uint32_t>(static_cast<uint8_t>(*text)) << shift;
    }
    h = (h * 64u + group) % kSymbolChainCount;  // the sum wraps at 2^32 before the modulo
  }
  return h;
}

}  // namespace zyn
