/*
 * Checks the CRC-64 against a known value and a bit-by-bit reference on pseudo-random bytes of
 * several lengths.
 */
#include "engine/core/Crc64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace zyn {
namespace {

// The hash as its form reads: the MSB-first table built bit by bit, the right-shifting update.
uint64_t ReferenceCrc64(const uint8_t* bytes, size_t length) {
  // Starting from 0 and inverting at the end gives all ones for empty input.
  uint64_t crc = 0;
  for (size_t i = 0; i < length; ++i) {
    // The low byte selects the table entry, yet the entry is computed from the top bit down, so
    // the index is first moved to the highest byte.
    uint64_t entry = static_cast<uint64_t>((crc ^ bytes[i]) & 0xFF) << 56;
    for (int bit = 0; bit < 8; ++bit)
      entry = (entry >> 63) != 0 ? (entry << 1) ^ 0x42F0E1EBA9EA3693ull : entry << 1;
    crc = entry ^ (crc >> 8);
  }
  return ~crc;
}

TEST(Crc64Test, AbcGivesItsCheckValueAndRandomBytesMatchTheBitwiseForm) {
  const std::string_view abc = "abc";
  EXPECT_EQ(Crc64(abc.data(), abc.size()), 0x93F9A8965E495C70ull);
  EXPECT_EQ(Crc64(nullptr, 0), ~0ull);
  std::mt19937 random(99);
  std::vector<uint8_t> bytes(1031);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  for (size_t length : {1u, 2u, 8u, 29u, 1031u})
    EXPECT_EQ(Crc64(bytes.data(), length), ReferenceCrc64(bytes.data(), length)) << length;
}

}  // namespace
}  // namespace zyn
