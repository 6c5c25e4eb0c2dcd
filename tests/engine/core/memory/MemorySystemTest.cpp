/*
 * Checks the global memory system: what stands ready before main, global new, category names,
 * fatal exits, and one heap shared by threads. The tests use the live process-wide heap, so block
 * counts are compared with a baseline taken inside the test and not with fixed totals. Requests
 * that cannot be met end the process with code 1, so those run as death tests that match the
 * printed message.
 */
#include "engine/core/memory/MemorySystem.h"

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/OSHeapAllocator.h"
#include "engine/core/memory/StackAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/Bytes.h"

namespace {

using ::test::Address;

TEST(MemorySystemTest, SetUpBeforeMainWithTheStartUpAllocatorsInTheStaticArena) {
  ASSERT_TRUE(zyn::g_memorySystemSetUp);
  zyn::AllocGlobals& globals = *zyn::g_allocGlobals;
  ASSERT_NE(globals.defaultHeap, nullptr);
  // The cast turns the base pointer into the derived type first, so the comparison holds even if
  // the two differ in address.
  EXPECT_EQ(static_cast<zyn::GameHeapAllocator*>(globals.defaultHeap), globals.gameHeap);
  EXPECT_EQ(&zyn::GameHeap(), globals.gameHeap);
  EXPECT_STREQ(globals.defaultHeap->GetName(), "Default Heap Allocator");
  EXPECT_STREQ(globals.stackAllocator->GetName(), "Stack");
  EXPECT_EQ(globals.stackAllocator->GetChunkSize(), 0x3FF0u);
  // Oldest first: the default heap, then the stack allocator.
  EXPECT_EQ(globals.stackAllocator->GetNext(), globals.defaultHeap);
  EXPECT_EQ(globals.defaultHeap->GetNext(), nullptr);
  EXPECT_EQ(globals.defaultHeap->GetPrev(), globals.stackAllocator);
  const auto* arena = globals.staticArena;
  EXPECT_GE(Address(globals.defaultHeap), Address(arena));
  EXPECT_LT(Address(globals.stackAllocator), Address(arena) + zyn::kStaticArenaSize);
  EXPECT_EQ(globals.categoryCount, 2048u);
  EXPECT_EQ(globals.size, sizeof(zyn::AllocGlobals));
}

TEST(MemorySystemTest, GlobalNewServesFromTheLowDefaultHeap) {
#if !defined(VALLORN_REPLACE_GLOBAL_NEW)
  GTEST_SKIP() << "this build keeps the runtime's global new";
#else
  zyn::GameHeapAllocator& heap = zyn::GameHeap();
  // The process already holds blocks of its own, so only the difference from here on is
  // meaningful.
  const int32_t liveBefore = heap.GetLiveBlocks();
  auto owned = std::make_unique<int[]>(1000);
  // 500 characters are far too many for the string's inline buffer, so the text takes one heap
  // block.
  std::string text(500, 'x');
  EXPECT_TRUE(heap.IsBlockStart(owned.get()));
  EXPECT_TRUE(heap.ContainsAddress(text.data()));
  EXPECT_LT(Address(owned.get()), 0x80000000u);
  EXPECT_EQ(heap.GetLiveBlocks(), liveBefore + 2);
  struct alignas(128) Wide {
    char bytes[128];
  };
  // An alignment of 128 is above the default for new, so this goes through the aligned form of
  // operator new.
  auto wide = std::make_unique<Wide>();
  EXPECT_EQ(Address(wide.get()) % 128, 0u);
  wide.reset();
  owned.reset();
  // The array and the wide block are gone; the block left over belongs to text.
  EXPECT_EQ(heap.GetLiveBlocks(), liveBefore + 1);
  int* nothing = nullptr;
  delete nothing;
  EXPECT_EQ(heap.GetLiveBlocks(), liveBefore + 1);
#endif
}

TEST(MemorySystemTest, CategoryNamesNameTheRequester) {
  struct Case {
    uint32_t category;
    const char* name;
  };
  // 14 and 2046 lie inside the table of 2048 categories but have no name, 2047 is the last entry,
  // and 2048 and 0xFFFFFFFF lie past the end. Unnamed and out-of-range numbers both give an empty
  // string, not null.
  const Case cases[] = {{0, "Misc"},       {1, "Debug"},          {2, "Container"}, {7, "Container/Array"},
                        {13, "Container/HashSet"}, {14, ""}, {2046, ""}, {2047, "Alloc"}, {2048, ""}, {0xFFFFFFFF, ""}};
  for (const Case& c : cases) EXPECT_STREQ(zyn::MemCategoryName(c.category), c.name) << c.category;
}

TEST(MemorySystemDeathTest, DefaultHeapReportsRunningOutOfMemory) {
  EXPECT_EXIT(zyn::GameHeap().Alloc(0x80000000u, zyn::kMemAlloc), testing::ExitedWithCode(1),
              "Fatal error: ERROR: Out of memory.  Often caused by out-of-date content \\(rebuild!\\), or due to "
              "heap fragmentation!\\), \"Alloc\" requested 2147483648 bytes \\(2097152.0 kB 2048.0 MB\\) "
              "\\([0-9]+ total free");
  // The low 32 bits of this size are zero, so the full number in the message shows that the size
  // is not cut to 32 bits on the way.
  EXPECT_EXIT(zyn::GameHeap().Alloc(size_t(3) << 32, zyn::MemCategory(14)), testing::ExitedWithCode(1),
              "Out of memory.*\"\" requested 12884901888 bytes");
  // The aligned path reports with a shorter message than the plain one.
  EXPECT_EXIT(zyn::GameHeap().AllocAligned(64, 0x90000000u, zyn::kMemContainerHash), testing::ExitedWithCode(1),
              "Fatal error: ERROR: Out of memory, \"Container/Hash\" requested 2415919104 bytes");
}

TEST(MemorySystemDeathTest, StaticArenaRefusesWhatDoesNotFit) {
  // The start-up allocators already occupy part of the arena, so a request for its whole size
  // cannot fit.
  EXPECT_EXIT(zyn::PlaceInStaticArena(zyn::kStaticArenaSize), testing::ExitedWithCode(1),
              "Static allocator arena full: 4096 bytes asked with [0-9]+ of 4096 bytes used");
}

TEST(MemorySystemTest, GameHeapServesEveryThreadAtOnce) {
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      zyn::GameHeapAllocator& heap = zyn::GameHeap();
      void* blocks[64] = {};
      for (int round = 0; round < 2000; ++round) {
        // 7 and 64 share no factor, so a thread visits all 64 slots in 64 rounds and then starts
        // freeing what it stored.
        const int slot = (round * 7 + t) % 64;
        if (blocks[slot] != nullptr) {
          // The first byte still has to hold this thread's mark, which is never zero. Each thread
          // counts in its own element, so no lock is needed.
          if (static_cast<unsigned char*>(blocks[slot])[0] != t + 1) ++failures[t];
          heap.Free(blocks[slot]);
        }
        const size_t bytes = 8 + (round * 37 + t * 11) % 2000;
        blocks[slot] = heap.Alloc(bytes, zyn::kMemMisc);
        memset(blocks[slot], t + 1, bytes);
      }
      for (void* block : blocks) heap.Free(block);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << t;
}

}  // namespace
