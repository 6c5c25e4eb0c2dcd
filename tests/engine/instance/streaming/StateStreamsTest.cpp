// The state streams: little-endian fixed widths, refusals that change nothing, counting.

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/streaming/StateStreams.h"

namespace zyn {
namespace {

// The four writes take 4 + 2 + 1 + 4 = 11 bytes and fill the buffer exactly, which is why nothing
// remains after the matching reads.
TEST(StateStreamsTest, ValuesGoOutLittleEndianAndComeBackInOrder) {
  uint8_t buffer[11] = {};
  StateWriter w(buffer, sizeof(buffer));
  EXPECT_TRUE(w.WriteU32(0x11223344) && w.WriteU16(0x5566) && w.WriteU8(0x77) && w.WriteF32(1.0f));
  EXPECT_EQ(w.Length(), 11u);
  // Only the integer bytes are compared here; the float's four bytes are checked by reading them
  // back.
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 7), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x77}));
  StateReader r(buffer, w.Length());
  uint32_t u32 = 0;
  uint16_t u16 = 0;
  uint8_t u8 = 0;
  float f = 0;
  EXPECT_TRUE(r.ReadU32(u32) && r.ReadU16(u16) && r.ReadU8(u8) && r.ReadF32(f));
  EXPECT_EQ(u32, 0x11223344u);
  EXPECT_EQ(u16, 0x5566u);
  EXPECT_EQ(u8, 0x77u);
  EXPECT_EQ(f, 1.0f);
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(StateStreamsTest, AWriteThatDoesNotFitChangesNothingAndASmallerOneStillFits) {
  uint8_t buffer[3] = {9, 9, 9};
  StateWriter w(buffer, sizeof(buffer));
  // Four bytes do not fit in three, so no part of the value is stored and the length stays 0,
  // leaving room for the single byte below.
  EXPECT_FALSE(w.WriteU32(1));
  EXPECT_EQ(w.Length(), 0u);
  EXPECT_EQ(buffer[0], 9);
  EXPECT_TRUE(w.WriteU8(5));
  EXPECT_EQ(w.Length(), 1u);
}

TEST(StateStreamsTest, AWriterWithoutBufferOnlyCounts) {
  // Either a null pointer or a zero capacity selects counting; address 8 is no real buffer, so
  // nothing may be stored through it.
  for (StateWriter w : {StateWriter(nullptr, 100), StateWriter(reinterpret_cast<uint8_t*>(8), 0)}) {
    EXPECT_TRUE(w.IsSizing());
    EXPECT_TRUE(w.WriteU32(1) && w.WriteU16(2) && w.WriteU8(3));
    EXPECT_EQ(w.Length(), 7u);
  }
}

TEST(StateStreamsTest, AReadPastTheEndChangesNeitherTargetNorReader) {
  const uint8_t data[5] = {1, 0, 0, 0, 2};
  StateReader r(data, sizeof(data));
  uint32_t word = 0;
  uint8_t byte = 0;
  EXPECT_TRUE(r.ReadU32(word) && r.ReadU8(byte));
  uint8_t untouched = 0xAB;
  EXPECT_FALSE(r.ReadU8(untouched));
  EXPECT_EQ(untouched, 0xAB);
  // With three bytes left a four-byte read takes none of them, so the position stays 0.
  StateReader shortOne(data, 3);
  uint32_t target = 0xFEEDu;
  EXPECT_FALSE(shortOne.ReadU32(target));
  EXPECT_EQ(target, 0xFEEDu);
  EXPECT_EQ(shortOne.Position(), 0u);
}

}  // namespace
}  // namespace zyn
