/*
 * Checks writing and reading of bit runs over a Buffer. Lengths are given in bits, and a partial
 * byte is held in the high bits of its source or destination. Each stream has its own position, so
 * a second one over the same buffer reads from the start what the first one wrote.
 */
#include "net/kit/streams/BitStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Corvane::BitStream;
using Corvane::Buffer;

std::vector<unsigned char> WrittenBytes(Buffer& b) { return {b.GetData(), b.GetData() + b.GetLength()}; }

TEST(KitBitStream, WholeBytesAtAByteBoundaryAreTheValuesMemoryBytes) {
  Buffer buffer(2);  // grows twice on the way
  BitStream out(buffer);
  const uint32_t address = 0xC0A80102;
  const uint16_t port = 9103;
  ASSERT_TRUE(out.Write(&address, 32));
  ASSERT_TRUE(out.Write(&port, 16));
  // The bytes follow the values' memory order on a little-endian machine: 9103 is 0x238F and goes
  // out as 8F 23.
  EXPECT_EQ(WrittenBytes(buffer), (std::vector<unsigned char>{0x02, 0x01, 0xA8, 0xC0, 0x8F, 0x23}));

  BitStream in(buffer);
  uint32_t readAddress = 0;
  uint16_t readPort = 0;
  ASSERT_TRUE(in.Read(&readAddress, 32));
  ASSERT_TRUE(in.Read(&readPort, 16));
  EXPECT_EQ(readAddress, address);
  EXPECT_EQ(readPort, port);
  EXPECT_EQ(in.GetRemainingBits(), 0u);
  EXPECT_FALSE(in.HasError());
}

TEST(KitBitStream, PartialBytesGoMostSignificantBitFirstAndReadBackAcrossBytes) {
  Buffer buffer(1);
  BitStream out(buffer);
  const uint8_t three = 0xA0;       // 101 in its high bits
  const uint8_t twelve[2] = {0xF0, 0x30};  // 1111 0000 0011 in the high bits
  ASSERT_TRUE(out.Write(&three, 3));
  ASSERT_TRUE(out.Write(&twelve, 12));
  // 101 1111 0000 0011 and one unwritten bit: 1011 1110 0000 011x.
  ASSERT_EQ(buffer.GetLength(), 2u);
  EXPECT_EQ(buffer.GetData()[0], 0xBE);
  // The lowest bit was never written, so it is masked out of the comparison.
  EXPECT_EQ(buffer.GetData()[1] & 0xFE, 0x06);

  BitStream in(buffer);
  // Starting with all bits set shows that the read clears the ones it does not fill.
  uint8_t first = 0xFF;
  uint8_t rest[2] = {0xFF, 0xFF};
  ASSERT_TRUE(in.Read(&first, 3));
  ASSERT_TRUE(in.Read(rest, 12));
  EXPECT_EQ(first, 0xA0);  // the unused low bits cleared
  EXPECT_EQ(rest[0], 0xF0);
  EXPECT_EQ(rest[1], 0x30);
}

TEST(KitBitStream, AReadPastTheEndSetsTheErrorAndReadsNothing) {
  Buffer buffer(4);
  const unsigned char bytes[3] = {1, 2, 3};
  buffer.Write(bytes, 3);
  BitStream in(buffer);
  uint16_t first = 0;
  ASSERT_TRUE(in.Read(&first, 16));
  uint16_t second = 0x5555;
  // Only 8 of the 24 bits are left. The request is refused whole instead of delivering the part
  // that is there.
  EXPECT_FALSE(in.Read(&second, 16));
  EXPECT_EQ(second, 0x5555);
  EXPECT_TRUE(in.HasError());
  EXPECT_EQ(in.GetRemainingBits(), 8u);  // the failed read took nothing

  uint8_t third = 0;
  // An earlier error does not block a later read that fits.
  EXPECT_TRUE(in.Read(&third, 8));
  EXPECT_EQ(third, 3);
}

TEST(KitBitStream, AWriteGrowsTheBufferByAtLeastHalfItsCapacity) {
  Buffer buffer(4);
  BitStream out(buffer);
  const unsigned char bytes[4] = {1, 2, 3, 4};
  ASSERT_TRUE(out.Write(bytes, 32));
  const uint8_t high = 0x80;  // one bit: the high one
  ASSERT_TRUE(out.Write(&high, 1));
  // The 33rd bit needs a fifth byte; 4 plus its half is 6.
  EXPECT_GE(buffer.GetCapacity(), 6u);
  EXPECT_EQ(buffer.GetLength(), 5u);
  EXPECT_EQ(buffer.GetData()[4] & 0x80, 0x80);
}

}  // namespace
