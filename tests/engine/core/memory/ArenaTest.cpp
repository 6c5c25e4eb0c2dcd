/*
 * Tests two bump-style allocators: an arena that borrows one block from the game heap, and a
 * scratch stack whose callers pop by byte count. The arena tests compare the heap's live block
 * count before and after, so a leaked block shows up. The stack tests rely on pops undoing pushes
 * in reverse order with the same sizes.
 */
#include "engine/core/memory/LinearArena.h"

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/core/memory/ScratchStack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(LinearArenaTest, TakesAnAlignedDefaultHeapBlockAndGivesItBack) {
  zyn::GameHeapAllocator& heap = zyn::GameHeap();
  const int32_t liveBefore = heap.GetLiveBlocks();
  struct Case {
    uint32_t size;
    uint32_t expected;
  };
  // A size of 0 selects the default of 0xA00000 bytes (10 MiB); any other size here is taken as it
  // is.
  for (const Case& c : {Case{0, 0xA00000}, Case{0x60000, 0x60000}}) {
    zyn::LinearArena arena(c.size, 0, 7, nullptr, "RenderDevice", 0);
    EXPECT_EQ(arena.size, c.expected);
    EXPECT_EQ(arena.current, arena.begin);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(arena.begin) % 16, 0u);
    EXPECT_STREQ(arena.name, "RenderDevice");
    EXPECT_EQ(arena.userWord, 7u);
    EXPECT_GE(heap.GetBlockSize(arena.begin), c.expected);
    memset(arena.begin, 0, arena.size);
    // Moves the cursor off the start, so Release must free the block by its beginning and not by
    // the current position.
    arena.current += 256;
    arena.Release();
    EXPECT_EQ(arena.begin, nullptr);
    EXPECT_EQ(arena.size, 0u);
    EXPECT_EQ(heap.GetLiveBlocks(), liveBefore);
  }
  {
    // Goes out of scope without Release, so the destructor has to give the block back.
    zyn::LinearArena dropped(0x1000, 0, 0, nullptr, "zynSceneJob", 0);
  }
  EXPECT_EQ(heap.GetLiveBlocks(), liveBefore);
}

TEST(ScratchStackTest, PushesAndPopsNest) {
  const uint32_t start = zyn::ScratchStack::GetOffset();
  auto* outer = static_cast<char*>(zyn::ScratchStack::Push(128));
  auto* inner = static_cast<char*>(zyn::ScratchStack::Push(4096));
  EXPECT_EQ(inner, outer + 128);
  memset(inner, 1, 4096);
  zyn::ScratchStack::Pop(4096);
  // The popped bytes are handed out again at once, at the same address.
  EXPECT_EQ(zyn::ScratchStack::Push(64), inner);
  zyn::ScratchStack::Pop(64);
  zyn::ScratchStack::Pop(128);
  EXPECT_EQ(zyn::ScratchStack::GetOffset(), start);
}

TEST(ScratchStackDeathTest, OverrunningTheAreaIsFatal) {
  // Each exit check runs in a child process, so these pushes leave this process's stack as it was.
  // 60000 + 6000 = 66000 exceeds 65536, and the message's 60000 in use holds only if the stack
  // starts empty.
  EXPECT_EXIT(
      {
        zyn::ScratchStack::Push(60000);
        zyn::ScratchStack::Push(6000);
      },
      testing::ExitedWithCode(1), "Scratch stack overflow: 6000 bytes asked with 60000 of 65536 in use");
  EXPECT_EXIT(zyn::ScratchStack::Pop(16), testing::ExitedWithCode(1), "Scratch stack underflow");
}

}  // namespace
