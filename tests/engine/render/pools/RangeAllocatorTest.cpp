/*
 * Checks an allocator that hands out ranges of an address space, keeping free neighbours merged
 * and free pieces within one page. Blocks form one list by address, closed by an end record, and
 * free ones are also linked in a free list; markers sit at page boundaries. Most tests allocate,
 * free some blocks and then call CheckLists, which walks both lists and compares them. Init has to
 * come before any request, and the tests call it again to start afresh.
 */
#include "engine/render/pools/RangeAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace zyn {
namespace {

constexpr uint32_t kPage = 0x100000;
// Leftovers of at least this size become free blocks of their own. Smaller ones usually stay
// inside the allocated block.
constexpr uint32_t kMinFragment = 64;
constexpr uint32_t kWholeSpace = 0x7FFFFFFF;

// Checks every invariant of the lists; returns the number of free blocks.
uint32_t CheckLists(const RangeAllocator& ranges) {
  uint32_t freeInAddressList = 0;
  const RangeBlock* previous = nullptr;
  const RangeBlock* block = ranges.GetFirstBlock();
  // The walk stops at the record without a successor, which must be the end record checked below.
  for (; block->next != nullptr; block = block->next) {
    EXPECT_EQ(block->prev, previous);
    EXPECT_LE(block->start, block->next->start);
    // A non-null prevFree is what tells a free block. The head of the free list has no predecessor
    // and points to itself, so that it passes this test too.
    if (block->prevFree != nullptr) {
      ++freeInAddressList;
      EXPECT_EQ(block->state, RangeBlock::State::kFree);
      // Free neighbours are always merged; only a marker may separate free pieces.
      EXPECT_EQ(block->next->prevFree, nullptr) << "free blocks at " << block->start << " not merged";
      if (ranges.GetPageSize() != 0 && block->Length() != 0) {
        // The last byte is used and not the end. A block at 0x0FFFF0 of 16 bytes ends at 0x100000,
        // which is already the next page, but its last byte 0x0FFFFF is still in page 0.
        const uint32_t lastByte = block->start + block->Length() - 1;
        EXPECT_EQ(block->start / ranges.GetPageSize(), lastByte / ranges.GetPageSize())
            << "free block at " << block->start << " spans a page boundary";
      }
    }
    previous = block;
  }
  EXPECT_EQ(block->state, RangeBlock::State::kEnd);
  EXPECT_EQ(block->start, ranges.GetBase() + ranges.GetExtent());
  uint32_t onFreeList = 0;
  for (const RangeBlock* free = ranges.GetFreeList(); free != nullptr; free = free->link.next) {
    // Only the head's link to itself is tested here. The links of later blocks are compared from
    // their predecessor just below.
    EXPECT_EQ(free->prevFree, onFreeList == 0 ? free : free->prevFree);
    if (free->link.next != nullptr) {
      EXPECT_EQ(free->link.next->prevFree, free);
    }
    ++onFreeList;
  }
  // A block that is free in one list but missing from the other shows up as a difference between
  // the two counts.
  EXPECT_EQ(onFreeList, freeInAddressList);
  return onFreeList;
}

class RangeAllocatorTest : public testing::Test {
 protected:
  void InitPaged() { ranges_.Init(0, 0, kWholeSpace, kPage, kMinFragment, nullptr); }

  RangeAllocator ranges_;
};

TEST_F(RangeAllocatorTest, AlignedRequestsGrowTheExtentWithTheirPadding) {
  InitPaged();
  RangeBlock* first = ranges_.Alloc(8, 8);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->start, 0u);
  EXPECT_EQ(first->Padding(), 0u);
  EXPECT_EQ(ranges_.GetExtent(), 8u);
  // The extent is 8, and the next multiple of 16 is 16, so 8 bytes of padding go in front and the
  // block ends at 16 + 16 = 32. Padding this short stays part of the block.
  RangeBlock* second = ranges_.Alloc(16, 16);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->start, 8u);
  EXPECT_EQ(second->Padding(), 8u);
  EXPECT_EQ(second->DataOffset(), 16u);
  EXPECT_EQ(ranges_.GetExtent(), 32u);
  CheckLists(ranges_);
}

TEST_F(RangeAllocatorTest, RequestCrossingAPageStartsAtTheBoundaryBehindAMarker) {
  InitPaged();
  ASSERT_NE(ranges_.Alloc(0x0FFFF0, 1), nullptr);
  ASSERT_EQ(ranges_.GetExtent(), 0x0FFFF0u);
  // Placed at 0x0FFFF0, 32 bytes would run to 0x100010 and cross the page, so the data moves to
  // 0x100000. The 16 bytes skipped become a free block although they are below the minimum
  // fragment.
  RangeBlock* block = ranges_.Alloc(32, 16);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->DataOffset(), 0x100000u);
  EXPECT_EQ(ranges_.GetExtent(), 0x100020u);
  const RangeBlock* marker = block->prev;
  EXPECT_EQ(marker->state, RangeBlock::State::kMarker);
  EXPECT_EQ(marker->start, 0x100000u);
  EXPECT_EQ(ranges_.GetPageMarkers(), marker);
  const RangeBlock* below = marker->prev;
  EXPECT_EQ(below->state, RangeBlock::State::kFree);
  EXPECT_EQ(below->start, 0x0FFFF0u);
  EXPECT_EQ(below->Length(), 16u);
  EXPECT_EQ(CheckLists(ranges_), 1u);

  // The pieces on both sides of the marker never merge.
  EXPECT_TRUE(ranges_.Free(block));
  EXPECT_EQ(CheckLists(ranges_), 2u);
}

TEST_F(RangeAllocatorTest, RequestsThatCannotFitAreRefusedWithNull) {
  InitPaged();
  // A range must lie within one page, so a page plus one byte can never fit, while exactly one
  // page does.
  EXPECT_EQ(ranges_.Alloc(kPage + 1, 1), nullptr);
  EXPECT_EQ(ranges_.Alloc(kPage + 1, 16), nullptr);
  EXPECT_NE(ranges_.Alloc(kPage, 1), nullptr);

  RangeAllocator small;
  // Page size 0 switches the pages off, leaving the limit of 256 as the only bound.
  small.Init(0, 0, 256, 0, kMinFragment, nullptr);
  EXPECT_NE(small.Alloc(200, 1), nullptr);
  EXPECT_EQ(small.Alloc(100, 1), nullptr);
  EXPECT_EQ(small.Alloc(40, 32), nullptr);  // 200 pads to 224, and 224 + 40 > 256
  // The refused requests left the extent at 200, so 56 bytes fill the space exactly to 256.
  EXPECT_NE(small.Alloc(56, 1), nullptr);
  EXPECT_EQ(small.GetExtent(), 256u);
  EXPECT_EQ(small.Alloc(1, 1), nullptr);
  CheckLists(small);
}

TEST_F(RangeAllocatorTest, ThreeAdjacentBlocksFreedInAnyOrderLeaveOneFreeBlock) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    InitPaged();
    std::array<RangeBlock*, 3> blocks = {};
    for (RangeBlock*& block : blocks) block = ranges_.Alloc(kMinFragment, 1);
    RangeBlock* guard = ranges_.Alloc(kMinFragment, 1);  // keeps the three off the top
    for (int index : order) EXPECT_TRUE(ranges_.Free(blocks[index]));
    ASSERT_EQ(CheckLists(ranges_), 1u) << order[0] << order[1] << order[2];
    EXPECT_EQ(ranges_.GetFreeList()->start, 0u);
    EXPECT_EQ(ranges_.GetFreeList()->Length(), 3 * kMinFragment);
    EXPECT_EQ(ranges_.GetFreeList()->next, guard);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(RangeAllocatorTest, RemaindersBelowTheMinimumFragmentStayInsideTheBlock) {
  struct Case {
    uint32_t request;
    uint32_t blockLength;
    uint32_t freeAfter;
  };
  const Case cases[] = {
      {1000 - 63, 1000, 0},  // 63 bytes left over stay with the block
      {1000 - 64, 936, 1},   // 64 become a free block of their own
  };
  for (const Case& c : cases) {
    InitPaged();
    RangeBlock* hole = ranges_.Alloc(1000, 1);
    // A small block above the hole keeps it from touching the top of the extent, so the next
    // request has to be served from the hole.
    ASSERT_NE(ranges_.Alloc(8, 1), nullptr);
    ASSERT_TRUE(ranges_.Free(hole));
    RangeBlock* block = ranges_.Alloc(c.request, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->start, 0u);
    EXPECT_EQ(block->Length(), c.blockLength) << c.request;
    EXPECT_EQ(CheckLists(ranges_), c.freeAfter) << c.request;
  }
}

TEST_F(RangeAllocatorTest, LargePaddingBecomesAFreeBlockBeforeTheData) {
  InitPaged();
  RangeBlock* hole = ranges_.Alloc(1024, 1);
  ASSERT_NE(ranges_.Alloc(8, 1), nullptr);
  ASSERT_TRUE(ranges_.Free(hole));
  ASSERT_NE(ranges_.Alloc(8, 1), nullptr);  // the hole now begins at 8
  // From 8 to the next multiple of 256 are 248 bytes. That is at least the minimum fragment of 64,
  // so they are split off as a free block and the allocated one starts at 256 without padding.
  RangeBlock* aligned = ranges_.Alloc(64, 256);
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(aligned->start, 256u);
  EXPECT_EQ(aligned->Padding(), 0u);
  EXPECT_EQ(aligned->prev->state, RangeBlock::State::kFree);
  EXPECT_EQ(aligned->prev->start, 8u);
  CheckLists(ranges_);
}

TEST_F(RangeAllocatorTest, FreesOfBlocksNotAllocatedAreRefusedAndTheListsStayWhole) {
  InitPaged();
  // This request ends 16 bytes below the page boundary, so the next one is pushed behind a marker.
  // That gives the test a marker and a free gap to work with.
  RangeBlock* a = ranges_.Alloc(0x0FFFF0, 1);
  RangeBlock* b = ranges_.Alloc(32, 16);
  RangeBlock* c = ranges_.Alloc(128, 1);
  ASSERT_TRUE(a && b && c);
  RangeBlock* marker = b->prev;
  RangeBlock* end = c->next;
  // The record claims to be allocated but does not belong to the allocator. Its state alone must
  // not get it accepted.
  RangeBlock stranger;
  stranger.state = RangeBlock::State::kAllocated;

  EXPECT_TRUE(ranges_.Free(b));
  EXPECT_FALSE(ranges_.Free(b));  // twice
  EXPECT_TRUE(ranges_.Free(c));   // merges b's piece away: c's record is gone
  EXPECT_FALSE(ranges_.Free(c));
  EXPECT_FALSE(ranges_.Free(marker));
  EXPECT_FALSE(ranges_.Free(end));
  EXPECT_FALSE(ranges_.Free(&stranger));
  EXPECT_FALSE(ranges_.Free(nullptr));
  EXPECT_EQ(ranges_.GetRefusedFrees(), 6u);
  // One free block is the 16-byte gap below the marker, the other the merged space of b and c
  // above it.
  EXPECT_EQ(CheckLists(ranges_), 2u);
  EXPECT_TRUE(ranges_.Free(a));
  EXPECT_EQ(CheckLists(ranges_), 2u);  // [0, 0x100000) and [0x100000, 0x1000A0) around the marker
}

TEST_F(RangeAllocatorTest, ResetLeavesOneFreeBlockSplitAtThePages) {
  InitPaged();
  ASSERT_NE(ranges_.Alloc(0x0FFFF0, 1), nullptr);
  // A whole page does not fit into the 16 bytes left, so it starts at 0x100000 and the extent
  // grows to two pages.
  ASSERT_NE(ranges_.Alloc(kPage, 1), nullptr);
  const uint32_t extent = ranges_.GetExtent();
  ASSERT_EQ(extent, 2 * kPage);
  // Everything becomes free at once, but the extent stays, and the page marker still divides the
  // space.
  ranges_.Reset();
  EXPECT_EQ(ranges_.GetExtent(), extent);
  EXPECT_EQ(CheckLists(ranges_), 2u);
  const RangeBlock* first = ranges_.GetFirstBlock();
  EXPECT_EQ(first->Length(), kPage);
  EXPECT_EQ(first->next->state, RangeBlock::State::kMarker);
  EXPECT_EQ(first->next->next->Length(), kPage);
  // Both whole pages serve again without growing.
  RangeBlock* one = ranges_.Alloc(kPage, 1);
  RangeBlock* other = ranges_.Alloc(kPage, 1);
  ASSERT_TRUE(one && other);
  // Which page is served first is left open. The starts are 0 and 0x100000 in either order, so
  // their sum is one page.
  EXPECT_EQ(one->start + other->start, kPage);
  EXPECT_EQ(ranges_.GetExtent(), extent);
}

TEST_F(RangeAllocatorTest, MixedChurnKeepsTheListsWholeAndRangesInsideOnePage) {
  InitPaged();
  std::vector<RangeBlock*> live;
  // A fixed seed makes each run repeat the same requests, so a failure can be reproduced.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the middle ones are taken.
    return (seed >> 8) & 0xFFFF;
  };
  for (int step = 0; step < 4000; ++step) {
    // About one step in three frees a block, so the number of live blocks tends to grow while
    // holes keep appearing between them.
    if (!live.empty() && next() % 3 == 0) {
      const size_t index = next() % live.size();
      ASSERT_TRUE(ranges_.Free(live[index]));
      // The last entry fills the gap. The order of the live blocks does not matter, and nothing
      // has to be shifted.
      live[index] = live.back();
      live.pop_back();
      continue;
    }
    const uint32_t size = 16 + next() % 20000;
    // Alignments run from 1 to 128, on both sides of the minimum fragment of 64, so padding is
    // sometimes kept and sometimes split off.
    const uint32_t alignment = 1u << (next() % 8);
    RangeBlock* block = ranges_.Alloc(size, alignment);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->DataOffset() % alignment, 0u);
    // The block may be longer than asked for, since small remainders stay inside it, but never
    // shorter.
    ASSERT_GE(block->Length(), block->Padding() + size);
    ASSERT_EQ(block->DataOffset() / kPage, (block->DataOffset() + size - 1) / kPage);
    live.push_back(block);
  }
  CheckLists(ranges_);
  for (RangeBlock* block : live) ASSERT_TRUE(ranges_.Free(block));
  EXPECT_EQ(ranges_.GetRefusedFrees(), 0u);
  // Everything free again: one free block per page.
  EXPECT_EQ(CheckLists(ranges_), (ranges_.GetExtent() + kPage - 1) / kPage);
}

}  // namespace
}  // namespace zyn
