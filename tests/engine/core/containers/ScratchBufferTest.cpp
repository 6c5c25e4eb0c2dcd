/*
 * Checks that a reusable block grows for larger requests, stays as it is for smaller ones and
 * carries a header in front of its payload.
 */
#include "engine/core/containers/ScratchBuffer.h"

#include <gtest/gtest.h>

namespace {

TEST(ScratchBufferTest, ReserveKeepsTheLargestBlockAndWritesTheHeader) {
  zyn::ScratchBuffer scratch;
  EXPECT_EQ(scratch.Block(), nullptr);

  auto* header = static_cast<zyn::ScratchHeader*>(scratch.Reserve(100));
  // 100 payload bytes behind a 16-byte header; the later request for 500 gives 516 in the same
  // way.
  EXPECT_EQ(scratch.Capacity(), 116);
  EXPECT_EQ(header->length, 100u);
  EXPECT_EQ(header->payload, static_cast<uint8_t*>(scratch.Block()) + 16);
  header->payload[99] = 0x5A;  // the whole payload is usable

  void* first = scratch.Block();
  header = static_cast<zyn::ScratchHeader*>(scratch.Reserve(10));
  EXPECT_EQ(scratch.Block(), first);  // big enough: kept
  EXPECT_EQ(scratch.Capacity(), 116);
  EXPECT_EQ(header->length, 10u);

  scratch.Reserve(500);
  EXPECT_EQ(scratch.Capacity(), 516);
}

TEST(ScratchBufferDeathTest, ALengthBeyondTheSignedCapacityIsFatal) {
  zyn::ScratchBuffer scratch;
  // With the 16-byte header this comes to 0x80000000, one more than a signed 32-bit capacity can
  // hold.
  EXPECT_DEATH(scratch.Reserve(0x7FFFFFF0u), "too large");
}

}  // namespace
