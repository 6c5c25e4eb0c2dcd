/*
 * Shortens text by replacing character pairs from a table with single bytes, and expands it again.
 * Both directions need the same table, because a packed pair byte is only an index into it.
 * Packing is greedy from left to right.
 */
#include "engine/resource/SymbolNamePacking.h"

namespace zyn {
namespace {

constexpr uint8_t kFirstPairByte = 96;
// A space packs to 32 - 31 = 1, so no character yields the terminating 0; '~' gives 126 - 31 = 95,
// just below the first pair byte.
constexpr uint8_t kCharacterBias = 31;

bool IsPackableCharacter(uint8_t c) { return c >= ' ' && c <= '~'; }

}  // namespace

size_t PackName(const SymbolPairTable& table, const char* text, uint8_t* out) {
  size_t read = 0;
  size_t written = 0;
  while (text[read] != '\0') {
    const char a = text[read];
    const char b = text[read + 1];
    int pair = -1;
    // The last character has no partner; pairing it with the terminator would move read past the
    // end of the text.
    if (b != '\0') {
      for (int k = 0; k < kSymbolPairCount; ++k) {
        if (table.pairs[2 * k] == a && table.pairs[2 * k + 1] == b) {
          pair = k;
          break;
        }
      }
    }
    // Reads run ahead of writes (every step reads at least what it writes), so packing
    // in place never overwrites text not yet read.
    if (pair >= 0) {
      out[written++] = static_cast<uint8_t>(kFirstPairByte + pair);
      read += 2;
    } else {
      const uint8_t c = static_cast<uint8_t>(a);
      out[written++] = static_cast<uint8_t>((IsPackableCharacter(c) ? c : '?') - kCharacterBias);
      read += 1;
    }
  }
  out[written] = 0;
  return written;
}

size_t UnpackName(const SymbolPairTable& table, const uint8_t* packed, char* out, size_t capacity) {
  if (capacity == 0) return 0;
  size_t written = 0;
  const size_t limit = capacity - 1;
  for (; *packed != 0 && written < limit; ++packed) {
    const uint8_t byte = *packed;
    if (byte < kFirstPairByte) {
      out[written++] = static_cast<char>(byte + kCharacterBias);
      continue;
    }
    const char* pair = &table.pairs[2 * (byte - kFirstPairByte)];
    out[written++] = pair[0];
    if (written < limit) out[written++] = pair[1];
  }
  out[written] = '\0';
  return written;
}

}  // namespace zyn
