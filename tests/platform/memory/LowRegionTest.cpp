/*
 * Checks an allocator that hands out address space below 2 GB. A caller reserves a range, commits
 * its pages before touching them, and releases it with the size it asked for; the tests look at
 * placement, alignment, overlap, reuse and refusal.
 */
#include "platform/memory/LowRegion.h"

#include "platform/memory/VirtualMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include "tests/support/Bytes.h"

namespace {

using ::test::Address;

TEST(LowRegionTest, RegionLiesBelowTwoGigabytesAboveTheBreakHeap) {
  const uintptr_t base = platform::LowRegionBase();
  EXPECT_GE(base, 0x10000000u);
  EXPECT_LE(base + platform::LowRegionSize(), platform::kLowRegionEnd);
  EXPECT_GE(platform::LowRegionSize(), 0x24000000u);
}

TEST(LowRegionTest, CarvedRangesAreAlignedDisjointAndUsableOnceCommitted) {
  struct Case {
    size_t size;
    size_t alignment;
  };
  // 10000 is no multiple of the page size: the range ends inside its third 4096-byte page, and its
  // last byte must be usable too.
  const Case cases[] = {{4096, 4096}, {10000, 4096}, {1 << 20, 1 << 20}, {3 << 16, 1 << 16}};
  void* ranges[4];
  for (int i = 0; i < 4; ++i) {
    ranges[i] = platform::ReserveLowAddressSpace(cases[i].size, cases[i].alignment);
    ASSERT_NE(ranges[i], nullptr) << i;
    EXPECT_EQ(Address(ranges[i]) % cases[i].alignment, 0u) << i;
    EXPECT_LE(Address(ranges[i]) + cases[i].size, platform::kLowRegionEnd) << i;
    ASSERT_TRUE(platform::CommitPages(ranges[i], cases[i].size));
    // Each range is filled with its own number while all four are held, so an overlap would show
    // up as a later range's number.
    memset(ranges[i], i + 1, cases[i].size);
  }
  for (int i = 0; i < 4; ++i) {
    // No other range overwrote this one.
    const auto* bytes = static_cast<const unsigned char*>(ranges[i]);
    EXPECT_EQ(bytes[0], i + 1);
    EXPECT_EQ(bytes[cases[i].size - 1], i + 1);
  }
  for (int i = 0; i < 4; ++i) platform::ReleaseLowAddressSpace(ranges[i], cases[i].size);
}

TEST(LowRegionTest, ReleasedSpaceIsReusedAndDecommittedMemoryReadsZero) {
  const size_t size = 64 * 4096;
  void* first = platform::ReserveLowAddressSpace(size);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(platform::CommitPages(first, size));
  // The fill is not zero, so the zero read after the second commit shows that the old contents are
  // gone.
  memset(first, 0xAB, size);
  platform::ReleaseLowAddressSpace(first, size);

  void* again = platform::ReserveLowAddressSpace(size);
  EXPECT_EQ(again, first);  // first fit finds the hole just given back
  ASSERT_TRUE(platform::CommitPages(again, size));
  EXPECT_EQ(static_cast<unsigned char*>(again)[100], 0);
  platform::ReleaseLowAddressSpace(again, size);
}

TEST(LowRegionTest, RequestsThatCannotFitGiveNull) {
  EXPECT_EQ(platform::ReserveLowAddressSpace(platform::LowRegionSize() + 4096), nullptr);
  EXPECT_EQ(platform::ReserveLowAddressSpace(0), nullptr);
}

}  // namespace
