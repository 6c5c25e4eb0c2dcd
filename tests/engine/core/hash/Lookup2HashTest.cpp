/*
 * Holds the engine's hash to a plain reference version written out below, over the same bytes,
 * lengths and start values. Further checks make sure that the length itself enters the result, so
 * that runs of zero bytes of different lengths do not hash alike.
 */
#include "engine/core/hash/Lookup2Hash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zyn {
namespace {

// The published algorithm in its original form (byte-wise rounds, a falling-through switch
// over the tail), to hold the engine's compact version to it.
#define REFERENCE_MIX(a, b, c) \
  {                            \
    a -= b;                    \
    a -= c;                    \
    a ^= (c >> 13);            \
    b -= c;                    \
    b -= a;                    \
    b ^= (a << 8);             \
    c -= a;                    \
    c -= b;                    \
    c ^= (b >> 13);            \
    a -= b;                    \
    a -= c;                    \
    a ^= (c >> 12);            \
    b -= c;                    \
    b -= a;                    \
    b ^= (a << 16);            \
    c -= a;                    \
    c -= b;                    \
    c ^= (b >> 5);             \
    a -= b;                    \
    a -= c;                    \
    a ^= (c >> 3);             \
    b -= c;                    \
    b -= a;                    \
    b ^= (a << 10);            \
    c -= a;                    \
    c -= b;                    \
    c ^= (b >> 15);            \
  }

// Takes 12 bytes a round as three little-endian words, then adds the 0 to 11 bytes left over and
// mixes once more, even when none are left. For 27 bytes that is two rounds and a tail of 3, which
// all goes into a.
uint32_t ReferenceLookup2(const uint8_t* k, uint32_t length, uint32_t initval) {
  uint32_t a = 0x9e3779b9, b = 0x9e3779b9, c = initval, len = length;
  while (len >= 12) {
    a += (k[0] + (uint32_t(k[1]) << 8) + (uint32_t(k[2]) << 16) + (uint32_t(k[3]) << 24));
    b += (k[4] + (uint32_t(k[5]) << 8) + (uint32_t(k[6]) << 16) + (uint32_t(k[7]) << 24));
    c += (k[8] + (uint32_t(k[9]) << 8) + (uint32_t(k[10]) << 16) + (uint32_t(k[11]) << 24));
    REFERENCE_MIX(a, b, c);
    k += 12;
    len -= 12;
  }
  // Adds the whole length, not what is left of it: 27 rather than 3. The tail bytes for c start at
  // bit 8, which leaves its lowest byte to the length.
  c += length;
  switch (len) {
    case 11: c += uint32_t(k[10]) << 24; [[fallthrough]];
    case 10: c += uint32_t(k[9]) << 16; [[fallthrough]];
    case 9: c += uint32_t(k[8]) << 8; [[fallthrough]];
    case 8: b += uint32_t(k[7]) << 24; [[fallthrough]];
    case 7: b += uint32_t(k[6]) << 16; [[fallthrough]];
    case 6: b += uint32_t(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += uint32_t(k[3]) << 24; [[fallthrough]];
    case 3: a += uint32_t(k[2]) << 16; [[fallthrough]];
    case 2: a += uint32_t(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    default: break;
  }
  REFERENCE_MIX(a, b, c);
  return c;
}
#undef REFERENCE_MIX

TEST(Lookup2HashTest, MatchesThePublishedAlgorithmForEveryTailLength) {
  uint8_t bytes[64];
  // The factor 37 is odd, so the 64 values all differ and a skipped or swapped byte changes the
  // input to the hash.
  for (size_t i = 0; i < sizeof(bytes); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 201);
  // Lengths 0 to 64 meet each tail from 0 to 11 several times, behind zero to five full rounds; 64
  // is five rounds and a tail of 4.
  for (uint32_t length = 0; length <= sizeof(bytes); ++length) {
    for (const uint32_t initial : {0u, 1u, 0xDEADBEEFu}) {
      EXPECT_EQ(Lookup2Hash(bytes, length, initial), ReferenceLookup2(bytes, length, initial)) << length;
    }
  }
}

TEST(Lookup2HashTest, TheLengthCountsEvenForZeroBytes) {
  const uint8_t zeros[12] = {};
  EXPECT_NE(Lookup2Hash(zeros, 11, 0), Lookup2Hash(zeros, 12, 0));
  // Neither input fills a round and zero bytes add nothing, so only the added length tells these
  // two apart.
  EXPECT_NE(Lookup2Hash(zeros, 0, 0), Lookup2Hash(zeros, 4, 0));
}

}  // namespace
}  // namespace zyn
