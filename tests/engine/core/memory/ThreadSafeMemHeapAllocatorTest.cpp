/*
 * Runs four threads against one heap that manages a block borrowed from the game heap, and checks
 * that no thread sees its data overwritten and that nothing stays allocated.
 */
#include "engine/core/memory/ThreadSafeMemHeapAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/memory/MemorySystem.h"

namespace {

TEST(ThreadSafeMemHeapAllocatorTest, SharedByThreadsWithoutLosingABlock) {
  constexpr uint32_t kSize = 0x140000;
  void* block = zyn::GameHeap().Alloc(kSize, zyn::kMemMisc);
  {
    // The inner scope destroys this heap before its backing block is freed below.
    zyn::ThreadSafeMemHeapAllocator heap(block, kSize, 16, "ThreadSafeMemHeapAllocator");
    EXPECT_TRUE(heap.IsThreadSafe());
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    std::vector<int> damaged(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&heap, &damaged, t] {
        void* blocks[32] = {};
        for (int round = 0; round < 3000; ++round) {
          const int slot = round % 32;
          if (blocks[slot] != nullptr) {
            // Every block starts with its thread's number plus one, so another value means that
            // two threads were given overlapping memory.
            if (static_cast<unsigned char*>(blocks[slot])[0] != t + 1) ++damaged[t];
            heap.Free(blocks[slot]);
          }
          const size_t bytes = 16 + (round * 31 + t) % 1500;
          // Every fifth round asks for 64-byte alignment, so both ways of allocating mix in the
          // same heap. Sizes run from 16 to 1515 bytes.
          blocks[slot] = round % 5 == 0 ? heap.AllocAligned(64, bytes, zyn::kMemMisc) : heap.Alloc(bytes, zyn::kMemMisc);
          if (blocks[slot] != nullptr) memset(blocks[slot], t + 1, bytes);
        }
        for (void* b : blocks) heap.Free(b);
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(damaged[t], 0) << t;
    // The threads have freed all their slots by now, so any remainder would be a lost block.
    EXPECT_TRUE(heap.IsEmpty());
    EXPECT_EQ(heap.GetUsedBytes(), 0u);
  }
  zyn::GameHeap().Free(block);
}

}  // namespace
