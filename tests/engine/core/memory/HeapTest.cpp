#include "engine/core/memory/Heap.h"

#include "engine/core/memory/MemBlockHeap.h"
#include "engine/core/memory/OSHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>
#include "tests/support/Bytes.h"

namespace {

using ::test::Address;

constexpr uint32_t kBufferSize = 4 << 20;
alignas(4096) unsigned char g_buffer[kBufferSize];

class HeapTest : public testing::Test {
 protected:
  zyn::MemBlockHeap heap{g_buffer, kBufferSize, 0, 16};
};

TEST_F(HeapTest, ChunkSizesKeepTheirThirtyTwoBitLayout) {
  struct Case {
    size_t bytes;
    uint32_t chunk;
  };
  // Four bytes of bookkeeping, 16-byte granules, 16-byte smallest chunk.
  const Case cases[] = {{0, 16}, {1, 16}, {12, 16}, {13, 32}, {28, 32}, {29, 48}, {100, 112}, {4092, 4096}};
  for (const Case& c : cases) {
    EXPECT_EQ(heap.RequestChunkSize(c.bytes), c.chunk) << c.bytes;
    void* block = heap.Malloc(c.bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.ChunkSize(block), c.chunk) << c.bytes;
    EXPECT_EQ(Address(block) % 16, 0u);
  }
  zyn::MemBlockHeap eightAligned(g_buffer + kBufferSize / 2, kBufferSize / 2, 0, 8);
  EXPECT_EQ(eightAligned.RequestChunkSize(0), 16u);
  EXPECT_EQ(eightAligned.RequestChunkSize(13), 24u);
}

TEST_F(HeapTest, TooLargeRequestsGiveNullWithoutTouchingTheHeap) {
  const uint32_t committed = heap.GetCommitted();
  for (size_t bytes : {size_t(0x80000000), size_t(0xFFFFFFFF), size_t(1) << 40}) {
    EXPECT_EQ(heap.Malloc(bytes), nullptr);
    EXPECT_EQ(heap.Memalign(64, bytes), nullptr);
  }
  EXPECT_EQ(heap.GetCommitted(), committed);
}

TEST_F(HeapTest, FreeingTheNewestBlockMergesItBackIntoTheTop) {
  const void* top = heap.GetTopChunk();
  const uint32_t topSize = heap.GetTopSize();
  void* block = heap.Malloc(200);
  EXPECT_NE(heap.GetTopChunk(), top);
  heap.Free(block);
  EXPECT_EQ(heap.GetTopChunk(), top);
  EXPECT_EQ(heap.GetTopSize(), topSize);
}

TEST_F(HeapTest, NeighboursMergeWhenFreed) {
  void* a = heap.Malloc(2000);
  void* b = heap.Malloc(2000);
  void* c = heap.Malloc(2000);
  void* guard = heap.Malloc(2000);  // keeps the merged chunk away from the top
  heap.Free(a);
  heap.Free(c);
  heap.Free(b);  // joins a, b and c into one free chunk
  void* merged = heap.Malloc(3 * 2016 - 4);
  EXPECT_EQ(merged, a);
  heap.Free(merged);
  heap.Free(guard);
}

TEST_F(HeapTest, SmallFreedChunksWaitForTheirSizeUntilReleased) {
  void* a = heap.Malloc(100);
  void* b = heap.Malloc(100);
  void* guard = heap.Malloc(100);
  heap.Free(a);
  heap.Free(b);
  EXPECT_FALSE(heap.IsBlockStart(a));
  EXPECT_FALSE(heap.IsInUse(b));
  EXPECT_EQ(heap.NextInUseBlock(heap.GetFirstBlock()), guard);
  EXPECT_EQ(heap.Malloc(100), b);  // the newest waiting chunk of that size first
  heap.Free(b);
  heap.ReleaseQuickChunks();
  EXPECT_EQ(heap.Malloc(2 * 112 - 4), a);  // merged once released
  heap.Free(guard);
}

// A burst of frees (a collector's sweep) waits on the quick lists up to their byte
// limit, whatever the count of one size; the chunks freed past the limit merge at once.
TEST_F(HeapTest, QuickListsKeepABurstUpToTheirByteLimitAndMergeTheRest) {
  constexpr size_t kBytes = 1000;
  const uint32_t chunkSize = heap.RequestChunkSize(kBytes);
  const size_t waiting = zyn::Heap::kQuickMaxBytes / chunkSize;
  const size_t merging = 64;
  std::vector<void*> blocks;
  for (size_t i = 0; i < waiting + merging; ++i) blocks.push_back(heap.Malloc(kBytes));
  void* guard = heap.Malloc(kBytes);
  ASSERT_NE(guard, nullptr);
  for (void* block : blocks) heap.Free(block);

  void* merged = heap.Malloc(merging * chunkSize - zyn::Heap::kChunkOverhead);
  EXPECT_EQ(merged, blocks[waiting]);
  for (size_t i = waiting; i-- > waiting - 3;) EXPECT_EQ(heap.Malloc(kBytes), blocks[i]);  // newest first
  heap.Free(merged);
  heap.Free(guard);
}

// Chunks of 2560 to 3071 bytes share one sorted bin: each request takes the smallest chunk
// that fits (of equal ones, the one freed first), splitting it only when the rest makes a
// chunk; a chunk that leaves the bin by merging hands its place among equals on.
TEST_F(HeapTest, SortedBinsServeTheBestFitAndTheOldestOfEqualChunks) {
  constexpr size_t kGuardBytes = 1100;  // freed past the quick lists, so it merges at once
  struct Sized {
    uint32_t chunk;
    void* block = nullptr;
    void* guard = nullptr;
  };
  Sized a{2576}, b{2800}, c{2560}, d{2576}, e{2704}, f{3056}, g{2576};
  Sized* const all[] = {&a, &b, &c, &d, &e, &f, &g};
  for (Sized* sized : all) {
    sized->block = heap.Malloc(sized->chunk - zyn::Heap::kChunkOverhead);
    sized->guard = heap.Malloc(kGuardBytes);
    ASSERT_EQ(heap.ChunkSize(sized->block), sized->chunk);
  }
  void* const last = heap.Malloc(kGuardBytes);  // keeps the top away
  for (Sized* sized : all) heap.Free(sized->block);
  heap.Free(g.guard);  // g merges with its guard and leaves the bin ahead of d and a

  const auto take = [this](uint32_t chunk) { return heap.Malloc(chunk - zyn::Heap::kChunkOverhead); };
  EXPECT_EQ(take(2576), a.block);
  EXPECT_EQ(take(2576), d.block);
  EXPECT_EQ(take(2560), c.block);
  void* split = take(2592);  // 2704 is the best fit, split
  EXPECT_EQ(split, e.block);
  EXPECT_EQ(heap.ChunkSize(split), 2592u);
  EXPECT_EQ(take(2800), b.block);
  EXPECT_EQ(take(3056), f.block);
  EXPECT_EQ(take(2576 + 1104), g.block);  // the merged chunk, from its own bin
  heap.Free(last);
}

// On a heap aligned to 4 bytes chunk sizes differ by 4, and a small bin holds two sizes 4
// bytes apart: a free chunk of 16 bytes, waiting on its quick list or in its bin, must never
// serve a request that needs 20.
TEST(FourByteAlignedHeapTest, AFree16ByteChunkNeverServesA20ByteRequest) {
  const struct {
    bool inItsBin;
    size_t request;  // both need a chunk of 20
  } cases[] = {{false, 13}, {true, 16}};
  for (const auto& c : cases) {
    zyn::MemBlockHeap heap{g_buffer, kBufferSize, 0, 4};
    void* small = heap.Malloc(12);  // chunk 16
    void* guard = heap.Malloc(12);
    ASSERT_EQ(heap.ChunkSize(small), 16u);
    heap.Free(small);
    if (c.inItsBin) heap.ReleaseQuickChunks();
    void* bigger = heap.Malloc(c.request);
    ASSERT_NE(bigger, nullptr) << c.inItsBin;
    EXPECT_GE(heap.ChunkSize(bigger), 20u) << c.inItsBin;
    heap.Free(bigger);
    heap.Free(guard);
  }
}

TEST_F(HeapTest, ReallocShrinksInPlaceAndGivesTheTailBack) {
  void* block = heap.Malloc(1000);
  void* guard = heap.Malloc(16);
  memset(block, 0x5A, 1000);
  void* shrunk = heap.Realloc(block, 100);
  EXPECT_EQ(shrunk, block);
  EXPECT_EQ(heap.ChunkSize(shrunk), 112u);
  EXPECT_EQ(static_cast<unsigned char*>(shrunk)[99], 0x5A);
  // The freed tail serves the next request of its size.
  void* tail = heap.Malloc(1008 - 112 - 4);
  EXPECT_EQ(Address(tail), Address(shrunk) + 112);
  heap.Free(tail);
  heap.Free(guard);
  heap.Free(shrunk);
}

TEST_F(HeapTest, ReallocGrowsInPlaceIntoTheTopAndMovesWhenBlocked) {
  void* block = heap.Malloc(64);
  memset(block, 0x11, 64);
  void* grown = heap.Realloc(block, 5000);
  EXPECT_EQ(grown, block);
  EXPECT_EQ(static_cast<unsigned char*>(grown)[63], 0x11);

  void* blocker = heap.Malloc(16);
  void* moved = heap.Realloc(grown, 20000);
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, grown);
  EXPECT_EQ(static_cast<unsigned char*>(moved)[0], 0x11);
  EXPECT_EQ(static_cast<unsigned char*>(moved)[63], 0x11);
  heap.Free(blocker);
  heap.Free(moved);
}

TEST_F(HeapTest, ReallocMovesBackwardIntoAFreePreviousChunk) {
  void* previous = heap.Malloc(3000);
  void* block = heap.Malloc(100);
  void* guard = heap.Malloc(16);
  memset(block, 0x77, 100);
  heap.Free(previous);
  void* moved = heap.Realloc(block, 2900);
  EXPECT_EQ(moved, previous);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(static_cast<unsigned char*>(moved)[i], 0x77) << i;
  heap.Free(moved);
  heap.Free(guard);
}

TEST_F(HeapTest, MemalignHonoursEveryAlignment) {
  for (size_t alignment : {8u, 16u, 32u, 64u, 256u, 4096u, 65536u}) {
    for (size_t bytes : {0u, 1u, 100u, 5000u}) {
      void* block = heap.Memalign(alignment, bytes);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(Address(block) % alignment, 0u) << alignment << " " << bytes;
      EXPECT_GE(heap.ChunkSize(block) - zyn::Heap::kChunkOverhead, bytes);
      EXPECT_TRUE(heap.IsBlockStart(block));
      memset(block, 0xEE, bytes);
      heap.Free(block);
    }
  }
  EXPECT_EQ(heap.Memalign(48, 10), nullptr);  // not a power of two
}

TEST_F(HeapTest, IsBlockStartOnlyForLiveBlocks) {
  void* a = heap.Malloc(100);
  void* b = heap.Malloc(100);
  void* c = heap.Malloc(100);
  heap.Free(b);
  EXPECT_TRUE(heap.IsBlockStart(a));
  EXPECT_TRUE(heap.IsBlockStart(c));
  EXPECT_FALSE(heap.IsBlockStart(b));
  EXPECT_FALSE(heap.IsBlockStart(static_cast<char*>(a) + 16));  // aligned but inside a block
  EXPECT_FALSE(heap.IsBlockStart(static_cast<char*>(a) + 4));
  EXPECT_FALSE(heap.IsBlockStart(g_buffer + kBufferSize - 16));  // beyond the top
  EXPECT_EQ(heap.NextInUseBlock(a), c);
  EXPECT_EQ(heap.NextInUseBlock(c), nullptr);
}

TEST_F(HeapTest, MemoryBlockHeapNeverGrowsPastItsBlock) {
  alignas(4096) static unsigned char small[64 * 1024];  // the same page layout on every build
  zyn::MemBlockHeap bounded(small, sizeof(small), 0, 16);
  size_t count = 0;
  while (void* block = bounded.Malloc(1000)) {
    EXPECT_GE(Address(block), Address(small));
    EXPECT_LE(Address(block) + 1000, Address(small) + sizeof(small));
    ++count;
  }
  EXPECT_GT(count, 50u);
  EXPECT_LE(bounded.GetCommitted(), sizeof(small));
  EXPECT_NE(bounded.Malloc(16), nullptr);  // small requests still fit in what is left
}

TEST(OSHeapTest, TrimGivesWholePagesBackKeepingALittleTop) {
  zyn::OSHeap heap(0, 16, 64 << 20);
  void* block = heap.Malloc(1 << 20);
  ASSERT_NE(block, nullptr);
  EXPECT_LT(Address(block), 0x80000000u);
  memset(block, 1, 1 << 20);
  const uint32_t committed = heap.GetCommitted();
  EXPECT_GE(committed, 1u << 20);
  heap.Free(block);
  EXPECT_GE(heap.GetTopSize(), 17u);
  EXPECT_LE(heap.GetTopSize(), 4112u);
  EXPECT_LT(heap.GetCommitted(), 8192u);
  EXPECT_EQ(heap.GetPeakCommitted(), committed);
  // Given-back pages come back zeroed and usable.
  auto* again = static_cast<unsigned char*>(heap.Malloc(1 << 20));
  ASSERT_NE(again, nullptr);
  again[(1 << 20) - 1] = 2;
  heap.Free(again);
}

TEST(OSHeapTest, GrowStopsAtTheEndOfTheReservation) {
  zyn::OSHeap heap(0, 16, 1 << 20);
  std::vector<void*> blocks;
  while (void* block = heap.Malloc(60000)) blocks.push_back(block);
  EXPECT_EQ(blocks.size(), 17u);  // 17 * 60004 of 1 MiB; the 18th does not fit
  EXPECT_LE(heap.GetCommitted(), 1u << 20);
  EXPECT_EQ(heap.Grow(-(int64_t(2) << 20)), zyn::Heap::kGrowFailed);
  EXPECT_EQ(heap.Grow(0), heap.GetReservedStart());
}

// A heap whose break jumps: each growth after the first leaves a gap, the way memory
// shared with someone else would.
class GappyHeap : public zyn::Heap {
 public:
  GappyHeap() : Heap(0, 16) {
    end_ = Address(g_buffer);
    Start(end_);
  }
  uint32_t GetReservedSize() const override { return kBufferSize; }
  uintptr_t Grow(intptr_t delta) override {
    if (delta > 0 && grows_++ == 1) end_ += 8192;  // the gap
    const uintptr_t old = end_;
    end_ += delta;
    return delta < 0 ? end_ : old;
  }

 private:
  uintptr_t end_;
  int grows_ = 0;
};

TEST(HeapGapTest, AGapIsFencedAndSkippedByWalks) {
  GappyHeap heap;
  void* before = heap.Malloc(1000);
  void* after = heap.Malloc(10000);  // needs a second growth, which lands past a gap
  ASSERT_NE(after, nullptr);
  EXPECT_GT(Address(after), Address(before) + 8192);
  EXPECT_EQ(heap.NextInUseBlock(before), after);
  EXPECT_TRUE(heap.IsBlockStart(after));
  heap.Free(before);  // must not merge across the fence
  void* reuse = heap.Malloc(1000);
  EXPECT_EQ(reuse, before);
  EXPECT_EQ(heap.NextInUseBlock(reuse), after);
}

// Random allocations, resizes and frees checked against a model of what each block holds.
void RunAgainstModel(zyn::Heap& heap, uint32_t seed, int steps) {
  struct Live {
    unsigned char* block;
    size_t bytes;
    unsigned char fill;
  };
  std::mt19937 random(seed);
  std::vector<Live> live;
  auto sizeOf = [&random]() -> size_t {
    const uint32_t roll = random() % 100;
    if (roll < 70) return random() % 256;
    if (roll < 95) return random() % 4096;
    return random() % 300000;
  };
  auto check = [](const Live& l) {
    for (size_t i = 0; i < l.bytes; i += 1 + l.bytes / 16) ASSERT_EQ(l.block[i], l.fill);
    if (l.bytes != 0) {
      ASSERT_EQ(l.block[l.bytes - 1], l.fill);
    }
  };
  for (int step = 0; step < steps; ++step) {
    const uint32_t op = random() % 10;
    if (op < 4 || live.empty()) {
      const size_t bytes = sizeOf();
      Live l{static_cast<unsigned char*>(heap.Malloc(bytes)), bytes, static_cast<unsigned char>(random())};
      ASSERT_NE(l.block, nullptr);
      memset(l.block, l.fill, bytes);
      live.push_back(l);
    } else if (op < 8) {
      const size_t index = random() % live.size();
      check(live[index]);
      heap.Free(live[index].block);
      live[index] = live.back();
      live.pop_back();
    } else {
      Live& l = live[random() % live.size()];
      check(l);
      const size_t bytes = sizeOf();
      auto* resized = static_cast<unsigned char*>(heap.Realloc(l.block, bytes));
      ASSERT_NE(resized, nullptr);
      const size_t kept = bytes < l.bytes ? bytes : l.bytes;
      for (size_t i = 0; i < kept; i += 1 + kept / 16) ASSERT_EQ(resized[i], l.fill);
      l = {resized, bytes, l.fill};
      memset(l.block, l.fill, bytes);
    }
    if (step % 500 == 0) {
      // The walk sees exactly the live blocks.
      size_t walked = 0;
      for (void* b = heap.NextInUseBlock(heap.GetFirstBlock()); b != nullptr; b = heap.NextInUseBlock(b)) ++walked;
      ASSERT_EQ(walked, live.size());
      for (const Live& l : live) ASSERT_TRUE(heap.IsBlockStart(l.block));
    }
  }
  for (const Live& l : live) {
    check(l);
    heap.Free(l.block);
  }
  EXPECT_EQ(heap.NextInUseBlock(heap.GetFirstBlock()), nullptr);
}

TEST(HeapModelTest, RandomTrafficKeepsEveryBlockIntactOnBothHeapKinds) {
  zyn::OSHeap osHeap(0, 16, 256 << 20);
  RunAgainstModel(osHeap, 1, 20000);
  osHeap.ReleaseQuickChunks();
  EXPECT_LT(osHeap.GetCommitted(), 8192u);  // everything freed: trimmed back

  static unsigned char buffer[32 << 20];
  zyn::MemBlockHeap blockHeap(buffer, sizeof(buffer), 0, 8);
  RunAgainstModel(blockHeap, 2, 20000);
}

}  // namespace
