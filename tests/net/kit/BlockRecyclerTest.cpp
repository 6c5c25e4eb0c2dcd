/*
 * Checks a store of equal-sized memory blocks that hands given blocks out again, newest first, and
 * keeps only a bounded number of them.
 */
#include "net/kit/memory/BlockRecycler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Corvane::BlockRecycler;

constexpr size_t kBlock = 48;

TEST(BlockRecyclerTest, AGivenBlockIsTakenAgainNewestFirst) {
  BlockRecycler recycler(kBlock);
  void* first = recycler.Take(kBlock);
  void* second = recycler.Take(kBlock);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  std::memset(first, 0xAB, kBlock);  // the whole block is the caller's
  recycler.Give(first);
  recycler.Give(second);
  EXPECT_EQ(recycler.GetKeptCount(), 2u);
  EXPECT_EQ(recycler.Take(kBlock), second);
  // A smaller request is served from the same kept blocks.
  EXPECT_EQ(recycler.Take(kBlock - 1), first);
  EXPECT_EQ(recycler.GetKeptCount(), 0u);
  // Both blocks are handed back, so none is left with the test when the recycler goes.
  recycler.Give(first);
  recycler.Give(second);
}

TEST(BlockRecyclerTest, KeepsNoMoreThanItsBoundAndRefusesLargerRequests) {
  constexpr uint32_t kKept = 2;
  BlockRecycler recycler(kBlock, kKept);
  EXPECT_EQ(recycler.Take(kBlock + 1), nullptr);
  std::vector<void*> blocks;
  for (uint32_t i = 0; i < kKept + 3; ++i) blocks.push_back(recycler.Take(kBlock));
  for (void* block : blocks) recycler.Give(block);
  // Five blocks come back but only two are kept.
  EXPECT_EQ(recycler.GetKeptCount(), kKept);
  // Giving null is allowed and does not count as a block.
  recycler.Give(nullptr);
  EXPECT_EQ(recycler.GetKeptCount(), kKept);
}

}  // namespace
