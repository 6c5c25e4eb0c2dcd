/*
 * Tests the pool that hands out blocks of one size from chunks and keeps freed blocks on a
 * last-in, first-out free list. The constructor's first numbers are the block size, the blocks
 * made up front, the blocks added per growth and the alignment. Pools are built directly, with or
 * without growth, and also through the creation hook in the allocator globals, which derives the
 * alignment differently.
 */
#include "engine/core/memory/FixedAllocator.h"

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include "tests/support/Bytes.h"

namespace {

using ::test::Address;

TEST(FixedAllocatorTest, BlockSizeAndAlignmentFollowTheRequest) {
  struct Case {
    uint32_t blockSize;
    uint32_t alignment;
    uint32_t expectedSize;
    uint32_t expectedAlignment;
  };
  // Blocks come out no smaller than 8 bytes, and an 8-byte block gets at most 8-byte alignment:
  // {4, 16} ends as 8 and 8. Alignment 0 asks for the default, which is 16 for the 24-byte block
  // and rounds it up to 32; asking for 8 keeps it at 24.
  const Case cases[] = {
      {12, 16, 16, 16}, {4, 16, 8, 8}, {8, 0, 8, 8}, {24, 0, 32, 16}, {24, 8, 24, 8}, {64, 16, 64, 16}, {3, 4, 8, 4},
  };
  for (const Case& c : cases) {
    zyn::FixedAllocator pool(c.blockSize, 4, 0, c.alignment, zyn::kMemMisc, false);
    // All blocks of a pool share one size, so no particular block is needed to ask for it.
    EXPECT_EQ(pool.GetBlockSize(nullptr), c.expectedSize) << c.blockSize << "/" << c.alignment;
    EXPECT_EQ(pool.GetAlignment(), c.expectedAlignment) << c.blockSize << "/" << c.alignment;
    for (int i = 0; i < 4; ++i) {
      void* block = pool.Alloc(0, zyn::kMemMisc);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(Address(block) % c.expectedAlignment, 0u);
    }
  }
}

TEST(FixedAllocatorTest, ServesExactlyItsBlocksWhenItMayNotGrow) {
  // 100 blocks up front and a grow count of 0, so the pool holds 100 * 32 = 3200 bytes and request
  // 101 must give null.
  zyn::FixedAllocator pool(32, 100, 0, 0, zyn::kMemMisc, false);
  EXPECT_STREQ(pool.GetName(), "FixedBlock");
  EXPECT_EQ(pool.GetKind(), zyn::kAllocatorFixedBlock);
  EXPECT_EQ(pool.GetFreeBytes(), 3200u);
  std::set<void*> blocks;
  void* first = pool.Alloc(32, zyn::kMemMisc);
  blocks.insert(first);
  for (int i = 1; i < 100; ++i) {
    void* block = pool.Alloc(32, zyn::kMemMisc);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Address(block), Address(first) + 32u * i);  // the first block comes out first
    blocks.insert(block);
  }
  EXPECT_EQ(blocks.size(), 100u);
  EXPECT_EQ(pool.Alloc(32, zyn::kMemMisc), nullptr);
  EXPECT_EQ(pool.GetFreeBlocks(), 0u);

  // The set is sorted by address, so this is the block 40 * 32 = 1280 bytes after the first, well
  // inside the chunk.
  void* some = *std::next(blocks.begin(), 40);
  EXPECT_TRUE(pool.IsBlockStart(some));
  pool.Free(some);
  EXPECT_FALSE(pool.IsBlockStart(some));                           // on the free list
  EXPECT_FALSE(pool.IsBlockStart(static_cast<char*>(first) + 16));  // not on a block boundary
  EXPECT_TRUE(pool.ContainsAddress(some));
  EXPECT_EQ(pool.Alloc(32, zyn::kMemMisc), some);  // freed last, handed out first
  // Freeing null must change nothing; if it were counted, one block would show as free.
  pool.Free(nullptr);
  EXPECT_EQ(pool.GetFreeBlocks(), 0u);
}

TEST(FixedAllocatorTest, GrowsByTheGrowCountAndReturnsItsChunksWhenDestroyed) {
  zyn::GameHeapAllocator& heap = zyn::GameHeap();
  const int32_t liveBefore = heap.GetLiveBlocks();
  {
    zyn::FixedAllocator pool(48, 0, 10, 0, zyn::kMemMisc, false);
    EXPECT_TRUE(pool.IsEmpty());
    void* blocks[25];  // not a vector: its own memory would count too
    // With no blocks up front, the first request already has to grow the pool. 25 blocks need
    // three chunks of ten, which leaves 5 free.
    for (void*& block : blocks) block = pool.Alloc(48, zyn::kMemMisc);
    EXPECT_FALSE(pool.IsEmpty());
    EXPECT_EQ(heap.GetLiveBlocks(), liveBefore + 3);  // three chunks of ten
    EXPECT_EQ(pool.GetFreeBlocks(), 5u);
    for (void* block : blocks) pool.Free(block);
    // Freeing every block keeps the chunks: all 30 blocks stay ready for use, and the heap gets
    // its memory back only when the pool is destroyed.
    EXPECT_EQ(pool.GetFreeBytes(), 30u * 48u);
    zyn::AllocStats stats;
    pool.GetStats(&stats);
    EXPECT_GT(stats.overheadHeld, 0u);
  }
  EXPECT_EQ(heap.GetLiveBlocks(), liveBefore);
}

TEST(FixedAllocatorTest, CreatedInTheStaticArenaWithAlignmentFromTheBlockSize) {
  struct Case {
    uint32_t blockSize;
    uint32_t maxAlignment;
    uint32_t expectedSize;
    uint32_t expectedAlignment;
  };
  // Here the alignment is the largest power of two that divides the block size, up to the given
  // maximum: 24 gives 8, 20 gives 4 and 64 is held to 16. 30 would give only 2, so the block grows
  // to 32 with alignment 16. The same 24 bytes with alignment 0 in the constructor become 32.
  const Case cases[] = {{24, 16, 24, 8}, {20, 16, 20, 4}, {64, 16, 64, 16}, {30, 16, 32, 16}};
  const zyn::AllocGlobals& globals = *zyn::g_allocGlobals;
  for (const Case& c : cases) {
    const uint32_t used = globals.staticArenaUsed;
    auto* pool = static_cast<zyn::FixedAllocator*>(globals.createFixedAllocator(c.blockSize, 10, 10, c.maxAlignment));
    // The pool object itself takes space from the static arena, so the arena's use must rise on
    // each pass.
    EXPECT_GT(globals.staticArenaUsed, used);
    EXPECT_GE(reinterpret_cast<uintptr_t>(pool), reinterpret_cast<uintptr_t>(globals.staticArena));
    EXPECT_EQ(pool->GetBlockSize(nullptr), c.expectedSize) << c.blockSize;
    EXPECT_EQ(pool->GetAlignment(), c.expectedAlignment) << c.blockSize;
    EXPECT_EQ(pool->GetCategory(), zyn::kMemAlloc);
    void* a = pool->Alloc(0, zyn::kMemMisc);
    void* b = pool->Alloc(0, zyn::kMemMisc);
    // Blocks 4-aligned only still hold their free-list link.
    pool->Free(a);
    pool->Free(b);
    // b was freed after a, so it heads the free list and comes out first.
    EXPECT_EQ(pool->Alloc(0, zyn::kMemMisc), b);
  }
}

}  // namespace
