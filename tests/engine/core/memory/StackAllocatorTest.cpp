/*
 * Checks the allocator that carves blocks one after another out of chunks taken from the game
 * heap. Single blocks are not given back: Free has no effect, and the chunks return together when
 * the allocator is destroyed. The tests follow addresses to see rounding and placement, and the
 * game heap's live block count to see chunks come and go.
 */
#include "engine/core/memory/StackAllocator.h"

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"

#include <gtest/gtest.h>
#include "tests/support/Bytes.h"

namespace {

using ::test::Address;

TEST(StackAllocatorTest, HandsOutAlignedBlocksOneAfterAnother) {
  zyn::StackAllocator stack(0, 1024, 16);
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_STREQ(stack.GetName(), "Stack");
  EXPECT_EQ(stack.GetKind(), zyn::kAllocatorStack);
  void* a = stack.Alloc(0, zyn::kMemMisc);  // one byte, rounded up
  // 20 bytes are rounded up to 32, which is why c starts 32 bytes after b.
  void* b = stack.Alloc(20, zyn::kMemMisc);
  void* c = stack.Alloc(16, zyn::kMemMisc);
  EXPECT_EQ(Address(a) % 16, 0u);
  EXPECT_EQ(Address(b), Address(a) + 16);
  EXPECT_EQ(Address(c), Address(b) + 32);
  EXPECT_FALSE(stack.IsEmpty());
  EXPECT_TRUE(stack.ContainsAddress(b));
  EXPECT_FALSE(stack.ContainsAddress(static_cast<char*>(c) + 16));  // not handed out yet
  // The answer is false even for a pointer it handed out, and the size below is 0, so callers
  // cannot learn about single blocks here.
  EXPECT_FALSE(stack.IsBlockStart(a));
  EXPECT_EQ(stack.GetBlockSize(a), 0u);
  EXPECT_EQ(stack.RoundRequest(13), 13u);
  stack.Free(b);  // does nothing
  // The new block follows c: the space of b is not used again.
  EXPECT_EQ(stack.Alloc(16, zyn::kMemMisc), static_cast<char*>(c) + 16);
}

TEST(StackAllocatorTest, GrowsByChunksAndGivesOversizedRequestsAChunkOfTheirOwn) {
  zyn::GameHeapAllocator& heap = zyn::GameHeap();
  const int32_t liveBefore = heap.GetLiveBlocks();
  {
    zyn::StackAllocator stack(0, 256, 16);
    void* first = stack.Alloc(200, zyn::kMemMisc);
    void* second = stack.Alloc(100, zyn::kMemMisc);  // does not fit the 56 bytes left
    // 200 rounds up to 208, so this is where second would start if both shared a chunk.
    EXPECT_NE(Address(second), Address(first) + 208);
    void* big = stack.Alloc(1000, zyn::kMemMisc);
    ASSERT_NE(big, nullptr);
    // One chunk each for first, second and big.
    EXPECT_EQ(heap.GetLiveBlocks(), liveBefore + 3);
    // The big chunk holds exactly the request: the next block needs a new chunk.
    void* after = stack.Alloc(16, zyn::kMemMisc);
    EXPECT_EQ(heap.GetLiveBlocks(), liveBefore + 4);
    EXPECT_FALSE(Address(after) >= Address(big) && Address(after) < Address(big) + 1000);

    zyn::AllocStats stats;
    stack.GetStats(&stats);
    EXPECT_EQ(stats.overheadPerBlock, 0u);
    EXPECT_GT(stack.GetFootprint(), 256u + 256u + 1000u + 256u);
  }
  EXPECT_EQ(heap.GetLiveBlocks(), liveBefore);  // every chunk went back
}

TEST(StackAllocatorTest, ChunkSizeZeroNeverGrows) {
  // With a chunk size of 0 there is nothing to carve from, so requests give null. An alignment of
  // 0 takes over the game heap's.
  zyn::StackAllocator stack(0x7FF0, 0, 0);
  EXPECT_EQ(stack.Alloc(1, zyn::kMemMisc), nullptr);
  EXPECT_EQ(stack.Alloc(0, zyn::kMemMisc), nullptr);
  EXPECT_EQ(stack.GetAlignment(), zyn::GameHeap().GetAlignment());
  EXPECT_TRUE(stack.IsEmpty());
}

TEST(StackAllocatorTest, WiderAlignmentThanTheHeapsIsHonoured) {
  zyn::StackAllocator stack(0, 4096, 256);
  for (int i = 0; i < 20; ++i) {
    // 300 bytes take 512 at this alignment, so a chunk of 4096 holds at most 8 blocks. 20 blocks
    // need at least three chunks, which tests the alignment at the start of later chunks too.
    void* block = stack.Alloc(300, zyn::kMemMisc);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Address(block) % 256, 0u);
  }
}

}  // namespace
