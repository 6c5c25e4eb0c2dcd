/*
 * Tests the allocator that runs a heap inside a block of memory supplied by its owner, here 1 MiB
 * taken from the game heap. The fixture builds a fresh one for each test, so live counts and used
 * bytes start from zero. The tests follow the links between allocators, the byte accounting,
 * failed requests and the walk over live blocks. Sizes are counted in whole chunks: the request
 * plus 4 bytes, rounded up to 16.
 */
#include "engine/core/memory/GameHeapAllocator.h"

#include "engine/core/memory/MemHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/memory/OSHeapAllocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MemHeapAllocatorTest : public testing::Test {
 protected:
  static constexpr uint32_t kBlockSize = 1 << 20;
  // Must be declared before heap_, whose initialiser uses it, as members are initialised in
  // declaration order.
  void* block_ = zyn::GameHeap().Alloc(kBlockSize, zyn::kMemMisc);
  zyn::MemHeapAllocator* heap_ = new zyn::MemHeapAllocator(block_, kBlockSize, 16, "MemHeapAllocator");

  ~MemHeapAllocatorTest() override {
    // The heap goes first, because its memory lies in the block freed next.
    delete heap_;
    zyn::GameHeap().Free(block_);
  }
};

TEST_F(MemHeapAllocatorTest, JoinsTheChainAsHeadAndLeavesIt) {
  EXPECT_EQ(zyn::g_allocGlobals->chainHead, heap_);
  // A size of 0 gives this heap none of the block, which is enough to test the links: a new
  // allocator becomes the head, and deleting it must clear the back link of the next one.
  auto* second = new zyn::MemHeapAllocator(block_, 0, 16, "Empty");
  EXPECT_EQ(second->GetNext(), heap_);
  EXPECT_EQ(heap_->GetPrev(), second);
  delete second;
  EXPECT_EQ(zyn::g_allocGlobals->chainHead, heap_);
  EXPECT_EQ(heap_->GetPrev(), nullptr);
  EXPECT_EQ(heap_->GetKind(), zyn::kAllocatorHeap);
}

TEST_F(MemHeapAllocatorTest, CountsLiveBlocksAndTheirChunkBytes) {
  EXPECT_EQ(heap_->RoundRequest(0), 16u);
  EXPECT_EQ(heap_->RoundRequest(13), 32u);
  std::vector<void*> blocks;
  uint32_t expectedBytes = 0;
  // The chunks are 16, 32, 112, 1008 and 5008 bytes, 6176 in total. GetBlockSize leaves out the 4
  // bytes of bookkeeping and GetBlockSizeWithHeader includes them.
  for (size_t bytes : {0, 13, 100, 1000, 5000}) {
    blocks.push_back(heap_->Alloc(bytes, zyn::kMemMisc));
    expectedBytes += heap_->RoundRequest(static_cast<uint32_t>(bytes));
    EXPECT_EQ(heap_->GetBlockSize(blocks.back()), heap_->RoundRequest(static_cast<uint32_t>(bytes)) - 4);
    EXPECT_EQ(heap_->GetBlockSizeWithHeader(blocks.back()), heap_->RoundRequest(static_cast<uint32_t>(bytes)));
  }
  EXPECT_EQ(heap_->GetLiveBlocks(), 5);
  EXPECT_EQ(heap_->GetUsedBytes(), expectedBytes);
  EXPECT_EQ(heap_->GetFreeBytes(), static_cast<int32_t>(kBlockSize - expectedBytes));
  // The reserve only lowers the reported free bytes, here by 1000.
  heap_->SetReserve(1000);
  EXPECT_EQ(heap_->GetFreeBytes(), static_cast<int32_t>(kBlockSize - expectedBytes - 1000));

  void* grown = heap_->Realloc(blocks[2], 300);
  ASSERT_NE(grown, nullptr);
  // A resize may move the block, so the old pointer must not be kept for the frees below. The used
  // bytes swap the old chunk of 112 for one of 304 (300 + 4), and the live count stays at 5.
  blocks[2] = grown;
  EXPECT_EQ(heap_->GetUsedBytes(), expectedBytes - 112 + 304);

  heap_->Free(nullptr);
  EXPECT_EQ(heap_->GetLiveBlocks(), 5);
  for (void* block : blocks) heap_->Free(block);
  EXPECT_TRUE(heap_->IsEmpty());
  EXPECT_EQ(heap_->GetUsedBytes(), 0u);
}

TEST_F(MemHeapAllocatorTest, ReallocOfNullAllocatesAndAFailedReallocKeepsTheBlock) {
  void* block = heap_->Realloc(nullptr, 40);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(heap_->GetLiveBlocks(), 1);
  const uint32_t used = heap_->GetUsedBytes();
  // 2 MiB can't fit in a 1 MiB heap. The caller still owns the old block after the null result and
  // has to free it.
  EXPECT_EQ(heap_->Realloc(block, kBlockSize * 2), nullptr);
  EXPECT_EQ(heap_->GetUsedBytes(), used);
  EXPECT_TRUE(heap_->IsBlockStart(block));
  heap_->Free(block);
}

TEST_F(MemHeapAllocatorTest, ExhaustionGivesNullWithoutAReport) {
  std::vector<void*> blocks;
  while (void* block = heap_->Alloc(50000, zyn::kMemMisc)) blocks.push_back(block);
  EXPECT_EQ(heap_->AllocAligned(4096, 50000, zyn::kMemMisc), nullptr);
  EXPECT_EQ(heap_->TryAlloc(50000, zyn::kMemMisc), nullptr);
  // Each request takes 50016 bytes, so 20 would fit in 1 MiB at the very most; asking for 19
  // leaves room for the heap's own needs.
  EXPECT_GE(blocks.size(), 19u);
  for (void* block : blocks) heap_->Free(block);
}

TEST_F(MemHeapAllocatorTest, WalksAndQueriesSeeExactlyTheLiveBlocks) {
  void* a = heap_->Alloc(100, zyn::kMemMisc);
  void* b = heap_->Alloc(200, zyn::kMemMisc);
  void* c = heap_->AllocAligned(256, 300, zyn::kMemMisc);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c) % 256, 0u);
  heap_->Free(b);

  std::vector<void*> walked;
  // Iterator 0 both starts the walk and marks its end. An iterator is not the block's address, so
  // it has to go through BlockFromIterator.
  for (uintptr_t it = heap_->NextBlock(0); it != 0; it = heap_->NextBlock(it)) {
    walked.push_back(heap_->BlockFromIterator(it));
  }
  EXPECT_EQ(walked, (std::vector<void*>{a, c}));
  EXPECT_TRUE(heap_->ContainsBlock(static_cast<char*>(a) + 50));
  // b is free, so no live block holds it, but its address still lies in the heap's range. That
  // range stops short of the last byte of the 1 MiB, as the next check shows.
  EXPECT_FALSE(heap_->ContainsBlock(b));
  EXPECT_TRUE(heap_->ContainsAddress(b));
  EXPECT_FALSE(heap_->ContainsAddress(static_cast<char*>(block_) + kBlockSize - 1));
  EXPECT_TRUE(heap_->IsBlockStart(a));
  EXPECT_FALSE(heap_->IsBlockStart(b));
  EXPECT_TRUE(heap_->Validate());

  zyn::AllocStats stats;
  heap_->GetStats(&stats);
  EXPECT_EQ(stats.overheadPerBlock, 4u);
  EXPECT_EQ(stats.debugPerBlock, 0u);
  EXPECT_EQ(heap_->GetHeapSize(), kBlockSize);
  EXPECT_EQ(heap_->GetAvailableSize() + heap_->GetFootprint(), kBlockSize);
  EXPECT_EQ(heap_->GetPageSize(), 4096u);
  heap_->Free(a);
  heap_->Free(c);
}

}  // namespace
