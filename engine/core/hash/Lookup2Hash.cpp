#include "engine/core/hash/Lookup2Hash.h"

namespace zyn {

namespace {

constexpr uint32_t kGoldenRatio = 0x9E3779B9u;
constexpr size_t kRoundBytes = 12;

void Mix(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= b; a -= c; a ^= c >> 13;
  b -= c; b -= a; b ^= a << 8;
  c -= a; c -= b; c ^= b >> 13;
  a -= b; a -= c; a ^= c >> 12;
  b -= c; b -= a; b ^= a << 16;
  c -= a; c -= b; c ^= b >> 5;
  a -= b; a -= c; a ^= c >> 3;
  b -= c; b -= a; b ^= a << 10;
  c -= a; c -= b; c ^= b >> 15;
}

/// Up to four bytes from `k` as a little-endian word.
uint32_t Word(const uint8_t* k, size_t count) {
  uint32_t word = 0;
  for (size_t i = 0; i < count && i < 4; ++i) word |= static_cast<uint32_t>(k[i]) << (8 * i);
  return word;
}

}  // namespace

uint32_t Lookup2Hash(const void* data, size_t bytes, uint32_t initial) {
  const auto* k = static_cast<const uint8_t*>(data);
  uint32_t a = kGoldenRatio;
  uint32_t b = kGoldenRatio;
  uint32_t c = initial;
  size_t left = bytes;
  while (left >= kRoundBytes) {
    a += Word(k, 4);
    b += Word(k + 4, 4);
    c += Word(k + 8, 4);
    Mix(a, b, c);
    k += kRoundBytes;
    left -= kRoundBytes;
  }
  c += static_cast<uint32_t>(bytes);
  // The last bytes; c's lowest byte holds the length, so its bytes start one up.
  a += Word(k, left);
  if (left > 4) b += Word(k + 4, left - 4);
  if (left > 8) c += Word(k + 8, left - 8) << 8;
  Mix(a, b, c);
  return c;
}

}  // namespace zyn
