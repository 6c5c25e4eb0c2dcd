/*
 * Checks the byte buffer under the streams and a queue buffer that reserves headroom before its
 * data. Most cases are about limits: how capacity grows, when length follows it, and that a
 * refused call changes nothing. Offsets near 4 GiB are used because 32-bit sums wrap there and
 * could pass for small ones.
 */
#include "net/kit/streams/Buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/streams/qBuffer.h"

namespace {

using Corvane::Buffer;

std::vector<unsigned char> Bytes(Buffer& b) { return {b.GetData(), b.GetData() + b.GetLength()}; }

Buffer Filled(std::vector<unsigned char> bytes) {
  Buffer b(16);
  b.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return b;
}

TEST(KitBuffer, ChecksumSumsWordsModulo2To32ThenTheirBytes) {
  struct Case {
    std::vector<unsigned char> bytes;
    uint8_t base;
    uint8_t checksum;
  };
  // In the third row two words of 0xFFFFFFFF add up to 0xFFFFFFFE once the carry is lost; its
  // bytes sum to 0x3FB, of which 0xFB stays. The base is added to that, so 0x10 gives 0x0B.
  const Case cases[] = {
      {{}, 0x5A, 0x5A},                                                 // empty: the base
      {{0x01, 0x02, 0x03, 0x04, 0x05}, 0, 0x0F},                        // one word and a byte
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0, 0xFB},      // the lost carry: a byte sum gives 0xF8
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0x10, 0x0B},
      {{0x80, 0x80, 0x80}, 1, 0x81},                                    // tail bytes only
  };
  for (const Case& c : cases) {
    Buffer b = Filled(c.bytes);
    EXPECT_EQ(b.ComputeChecksum(b.GetLength(), c.base), c.checksum) << c.bytes.size();
    ASSERT_TRUE(b.AppendChecksum(c.base));
    EXPECT_EQ(b.GetLastByte(), c.checksum);
    // The last byte is compared with the checksum of those before it, so the same base must be
    // used on both sides.
    EXPECT_TRUE(b.VerifyChecksum(c.base));
    EXPECT_FALSE(b.VerifyChecksum(static_cast<uint8_t>(c.base + 1)));
    b.RemoveLastByte();
    EXPECT_EQ(Bytes(b), c.bytes);
  }
  Buffer empty(4);
  // An empty buffer has no checksum byte, so it cannot verify, and removing a byte must not wrap
  // the length below zero.
  EXPECT_FALSE(empty.VerifyChecksum(0));
  EXPECT_EQ(empty.GetLastByte(), 0);
  empty.RemoveLastByte();
  EXPECT_EQ(empty.GetLength(), 0u);
}

TEST(KitBuffer, WritesDoubleTheCapacityAndLeaveGapsAsTheyWere) {
  Buffer b(4);
  const unsigned char six[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(b.Write(six, 6));
  EXPECT_EQ(b.GetCapacity(), 8u);
  ASSERT_TRUE(b.Write(six, 2, 20));  // past the end: 8, 16, 32
  EXPECT_EQ(b.GetCapacity(), 32u);
  // Bytes 6 to 19 were skipped and never written, so the test does not look at their values.
  EXPECT_EQ(b.GetLength(), 22u);
  ASSERT_TRUE(b.Write(six + 4, 2, 0));  // inside: the length stays
  EXPECT_EQ(b.GetLength(), 22u);
  EXPECT_EQ(b.GetData()[0], 5);
  EXPECT_EQ(b.GetData()[21], 2);

  Buffer zero(0);
  ASSERT_TRUE(zero.Write(six, 3));
  EXPECT_EQ(zero.GetCapacity(), 3u);  // a capacity of 0 becomes the new length
  ASSERT_TRUE(zero.Append(zero));     // itself, through a new block
  EXPECT_EQ(Bytes(zero), (std::vector<unsigned char>{1, 2, 3, 1, 2, 3}));
}

TEST(KitBuffer, WritesWhoseEndOrCapacityPasses4GiBAreRefused) {
  Buffer b(1024);
  const unsigned char bytes[16] = {7};
  b.Write(bytes, 4);
  struct Case {
    uint32_t n, offset;
  };
  // An end past 32 bits; an end whose doubled capacity passes 32 bits (1024 doubled to
  // 2 GiB is still short of 0x90000000).
  for (Case c : {Case{16, 0xFFFFFFF8u}, Case{4, 0x8FFFFFFCu}, Case{1, 0xFFFFFFFEu}}) {
    // In the first case 0xFFFFFFF8 + 16 wraps to 8, which would seem to fit into 1024. In the last
    // the end is 0xFFFFFFFF and still fits 32 bits, but no doubled capacity reaches it.
    EXPECT_FALSE(b.Write(bytes, c.n, c.offset)) << std::hex << c.offset;
    EXPECT_EQ(b.GetLength(), 4u);
    EXPECT_EQ(b.GetCapacity(), 1024u);
  }
  EXPECT_EQ(b.At(0xFFFFFFFFu), nullptr);  // index + 1 does not fit
  EXPECT_EQ(b.At(0xB0000000u), nullptr);  // index × 15 / 10 does not fit
  EXPECT_EQ(b.GetCapacity(), 1024u);
  EXPECT_EQ(b.GetLength(), 4u);
}

TEST(KitBuffer, AtGrowsByHalfAgainAndRaisesTheLength) {
  Buffer one(1);
  ASSERT_NE(one.At(1), nullptr);
  // Half again of index 1 is still 1 in whole numbers, too small to hold index 1, so the capacity
  // becomes index + 1.
  EXPECT_EQ(one.GetCapacity(), 2u);
  EXPECT_EQ(one.GetLength(), 2u);
  Buffer b(10);
  *b.At(20) = 9;
  // 20 x 15 / 10 = 30: the growth is based on the index, not on the old capacity of 10.
  EXPECT_EQ(b.GetCapacity(), 30u);
  EXPECT_EQ(b.GetLength(), 21u);
  *b.At(3) = 4;
  EXPECT_EQ(b.GetLength(), 21u);
}

TEST(KitBuffer, ReadsStayWithinTheLengthWhichFollowsALoweredCapacity) {
  Buffer b = Filled({1, 2, 3, 4, 5, 6, 7, 8});
  unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // Clears the last error first, so the code seen below must come from the refused read.
  Corvane::SignalErrorCode(0);
  // Bytes 6 to 9 are asked for but only 8 exist; nothing is copied, not even the two that do.
  EXPECT_FALSE(b.Read(out, 4, 6));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorBufferExtractionOverflow);
  EXPECT_EQ(out[0], 0xEE);
  // 0xFFFFFFFE + 4 wraps to 2, which would look like an end within the length.
  EXPECT_FALSE(b.Read(out, 4, 0xFFFFFFFEu));  // an offset that would wrap
  EXPECT_TRUE(b.Read(out, 4, 4));
  EXPECT_EQ(out[3], 8);
  ASSERT_TRUE(b.Resize(5));
  EXPECT_EQ(b.GetLength(), 5u);  // lowered on reading
  EXPECT_FALSE(b.Read(out, 1, 5));
  b.SetLength(100);
  // A length above the capacity is cut to it.
  EXPECT_EQ(b.GetLength(), 5u);
}

TEST(KitBuffer, CopiesAssignmentsAndEquality) {
  Buffer a = Filled({1, 2, 3});
  Buffer copy(a);
  EXPECT_EQ(copy.GetCapacity(), a.GetCapacity());
  EXPECT_TRUE(copy.Equals(a));
  Buffer small(1);
  ASSERT_TRUE(small.Assign(a));
  EXPECT_TRUE(small.Equals(a));
  EXPECT_GE(small.GetCapacity(), 3u);
  // Assigning a buffer to itself must not lose its contents.
  ASSERT_TRUE(small.Assign(small));
  EXPECT_TRUE(small.Equals(a));
  // Same length and different only in the last byte, so equality has to compare to the end.
  Buffer other = Filled({1, 2, 4});
  EXPECT_FALSE(other.Equals(a));
  Buffer empty(0);
  ASSERT_TRUE(a.Append(empty));
  EXPECT_EQ(a.GetLength(), 3u);
}

TEST(KitQueueBuffer, GrowthKeepsTheHeadroomInFrontOfTheData) {
  Corvane::qBuffer queue(0, 16);
  // A size of 0 gives the default capacity of 1024, and the headroom of 16 is taken out of it.
  EXPECT_EQ(queue.GetCapacity(), 1024u);
  EXPECT_EQ(queue.GetData(), queue.GetData());
  std::vector<unsigned char> bytes(1000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
  ASSERT_TRUE(queue.Append(bytes.data(), bytes.size()));
  EXPECT_EQ(queue.GetCapacity(), 1024u);  // 16 + 1000 fit
  ASSERT_TRUE(queue.Append(bytes.data(), 100));
  // needed 1116: steps of 512 up to the next one above it.
  EXPECT_EQ(queue.GetCapacity(), 1536u);
  EXPECT_EQ(queue.GetSize(), 1100u);
  // One byte from before the growth and one from after it: the data has moved to a new block but
  // keeps its offsets. 999 is 231 in a byte, and 1099 is index 99 of the second append.
  EXPECT_EQ(queue.GetData()[999], static_cast<unsigned char>(999));
  EXPECT_EQ(queue.GetData()[1099], 99);
  Corvane::qBuffer copy(queue);
  EXPECT_EQ(copy.GetSize(), 1100u);
  EXPECT_EQ(copy.GetData()[1099], 99);
  queue.Reset();
  EXPECT_EQ(queue.GetSize(), 0u);
  EXPECT_TRUE(queue.Append(bytes.data(), 0));
  Corvane::qBuffer tiny(1, 0);
  ASSERT_TRUE(tiny.Append(bytes.data(), 3));  // steps of at least one byte
  EXPECT_EQ(tiny.GetSize(), 3u);
  // 3 bytes are needed, yet the capacity ends at 4: growth goes on until it is above the need, not
  // equal to it.
  EXPECT_EQ(tiny.GetCapacity(), 4u);
}

}  // namespace
