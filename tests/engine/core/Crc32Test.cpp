/*
 * Checks the CRC-32 both at compile time and at run time, against known values and against a slow
 * bitwise version. The bitwise version also recomputes the vertex attribute ids from their names,
 * so that check does not depend on the code under test.
 */
#include "engine/core/Crc32.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "engine/core/VertexAttributeIds.h"

namespace zyn {
namespace {

static_assert(Crc32Of("123456789") == 0xFC891918u, "the CRC-32/BZIP2 check value");

// Bit by bit, straight from the definition, to check the table-driven form against.
uint32_t BitwiseCrc(const uint8_t* bytes, size_t length) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) {
    // The byte enters at the top because bits are consumed from the most significant end.
    crc ^= static_cast<uint32_t>(bytes[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  // With no bytes the initial all-ones value is inverted to 0, which is what the empty cases
  // expect.
  return ~crc;
}

TEST(Crc32Test, KnownValues) {
  struct Case {
    std::string_view text;
    uint32_t crc;
  } cases[] = {
      {"", 0x00000000u},
      {"123456789", 0xFC891918u},
      {"a", 0x19939B6Bu},
      {"abc", 0x648CBB73u},
      {"The quick brown fox jumps over the lazy dog", 0x459DEE61u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Crc32(c.text.data(), c.text.size()), c.crc) << c.text;
    EXPECT_EQ(Crc32Of(c.text), c.crc) << c.text;
  }
  EXPECT_EQ(Crc32(nullptr, 0), 0u);
}

TEST(Crc32Test, TableFormMatchesTheBitwiseDefinitionOnRandomBytes) {
  std::mt19937 random(1234);
  std::vector<uint8_t> bytes(4099);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  // The lengths fall below, on and just past multiples of 8, so leftover bytes are covered as well
  // as whole groups.
  for (size_t length : {1u, 3u, 7u, 8u, 9u, 15u, 16u, 64u, 1000u, 4099u}) {
    EXPECT_EQ(Crc32(bytes.data(), length), BitwiseCrc(bytes.data(), length)) << length;
  }
}

// A name and its id must change together, or this fails.
TEST(Crc32Test, VertexAttributeIdsAreTheCrcsOfTheirNames) {
  EXPECT_EQ(kVertexAttributeIds[static_cast<size_t>(VertexAttribute::Position)], 0xD2F7D823u);
  EXPECT_STREQ(kVertexAttributeNames[static_cast<size_t>(VertexAttribute::InstanceID)], "InstanceID");
  for (size_t i = 0; i < kVertexAttributeCount; ++i) {
    const std::string_view name = kVertexAttributeNames[i];
    EXPECT_EQ(kVertexAttributeIds[i], BitwiseCrc(reinterpret_cast<const uint8_t*>(name.data()), name.size())) << name;
  }
}

}  // namespace
}  // namespace zyn
