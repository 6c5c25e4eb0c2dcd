// The game heap hides its free chunks, its headers and the slack behind each block from
// the program, so AddressSanitizer catches overflows and use-after-free in engine code.
#include "engine/core/memory/MemorySystem.h"

#include "engine/core/memory/GameHeapAllocator.h"
#include "engine/core/memory/MemHeapAllocator.h"

#include <gtest/gtest.h>

namespace {

#if defined(VALLORN_ASAN)
void Touch(void* address) { *static_cast<volatile unsigned char*>(address) = 1; }

TEST(HeapPoisonDeathTest, AnOverflowPastABlockIsCaught) {
  EXPECT_DEATH(
      {
        auto* bytes = static_cast<unsigned char*>(zyn::GameHeap().Alloc(13, zyn::kMemMisc));
        Touch(bytes + 12);  // the last requested byte is fine
        Touch(bytes + 13);  // inside the chunk's slack, but past the request
      },
      "AddressSanitizer: use-after-poison");
  EXPECT_DEATH(
      {
        char* text = new char[100];
        volatile size_t length = 100;
        Touch(text + length);
      },
      "AddressSanitizer: use-after-poison");
}

TEST(HeapPoisonDeathTest, UseAfterFreeAndHeaderWritesAreCaught) {
  EXPECT_DEATH(
      {
        int* value = new int(5);
        delete value;
        Touch(value);
      },
      "AddressSanitizer: use-after-poison");
  EXPECT_DEATH(
      {
        auto* bytes = static_cast<unsigned char*>(zyn::GameHeap().Alloc(64, zyn::kMemMisc));
        Touch(bytes - 4);  // the chunk's size word
      },
      // When the chunk before ends inside the same 8-byte shadow granule, the granule is
      // partly addressable and the report names it an unknown crash.
      "AddressSanitizer: (use-after-poison|unknown-crash)");
}

TEST(HeapPoisonDeathTest, HeapsInsideACallersBlockArePoisonedToo) {
  EXPECT_DEATH(
      {
        void* block = zyn::GameHeap().Alloc(65536, zyn::kMemMisc);
        zyn::MemHeapAllocator heap(block, 65536, 16, "MemHeapAllocator");
        auto* bytes = static_cast<unsigned char*>(heap.Alloc(40, zyn::kMemMisc));
        Touch(bytes + 40);
      },
      "AddressSanitizer: use-after-poison");
}

TEST(HeapPoisonTest, ResizedBlocksAndGivenBackBlocksStayUsable) {
  auto* bytes = static_cast<unsigned char*>(zyn::GameHeap().Alloc(10, zyn::kMemMisc));
  bytes = static_cast<unsigned char*>(zyn::GameHeap().Realloc(bytes, 3000));
  for (int i = 0; i < 3000; ++i) bytes[i] = static_cast<unsigned char>(i);
  bytes = static_cast<unsigned char*>(zyn::GameHeap().Realloc(bytes, 20));
  EXPECT_EQ(bytes[19], 19);
  zyn::GameHeap().Free(bytes);

  // The owner gets its block back whole once the heap inside it is gone.
  auto* block = static_cast<unsigned char*>(zyn::GameHeap().Alloc(8192, zyn::kMemMisc));
  {
    zyn::MemHeapAllocator heap(block, 8192, 16, "MemHeapAllocator");
    heap.Alloc(100, zyn::kMemMisc);
  }
  for (int i = 0; i < 8192; ++i) block[i] = 0;
  zyn::GameHeap().Free(block);
}
#endif

}  // namespace
