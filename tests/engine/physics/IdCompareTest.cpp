// 16-byte identifiers compared byte for byte.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/physics/IdCompare.h"

namespace {

TEST(IdCompare, EveryOneOfTheSixteenBytesCounts) {
  uint8_t a[20];
  uint8_t b[20];
  for (uint8_t i = 0; i < 20; ++i) a[i] = b[i] = uint8_t(i * 7 + 1);
  b[16] = 0;  // past the identifier
  EXPECT_TRUE(zyn::AreIdsEqual(a, b));
  for (uint32_t i = 0; i < zyn::kIdBytes; ++i) {
    std::memcpy(b, a, zyn::kIdBytes);
    b[i] ^= 0x80;
    EXPECT_FALSE(zyn::AreIdsEqual(a, b)) << "byte " << i;
  }
}

}  // namespace
