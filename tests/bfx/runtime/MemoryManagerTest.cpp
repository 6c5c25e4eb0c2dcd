// The middleware's memory manager over its own heap: header words, fill patterns, the
// per-category statistics, aligned blocks, the host-allocator mode and the categories.
#include "bfx/runtime/memory/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bfx/runtime/memory/HostAllocator.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/OwnHeap.h"
#include "engine/core/memory/MemoryPoison.h"

namespace {

using bfx::MemoryManager;

// Checks the memory manager on a small private heap, with the options picked by each test. Header
// words sit in front of the user pointer and a guard word closes the heap block, so the tests step
// back from the user pointer and read the raw bytes. They depend on the exact order and size of
// those words. Further tests cover forwarding to a host allocator, the death report of an
// exhausted heap and the numbering of categories.
constexpr size_t kBlockSize = 64 * 1024;

// The member order matters: storage, heap and manager are built in that order, each using the one
// before, and destroyed in reverse. The 64-bit words give the heap an 8-byte aligned start.
struct HeapFixture {
  explicit HeapFixture(uint8_t options)
      : storage(new uint64_t[kBlockSize / 8]), heap(bfx::OwnHeap::Create(storage.get(), kBlockSize)),
        manager(heap.get(), options) {}
  std::unique_ptr<uint64_t[]> storage;
  std::unique_ptr<bfx::OwnHeap> heap;
  MemoryManager manager;
};

// Copies the bytes, so a word can be read from a byte pointer without alignment or aliasing
// trouble.
uint32_t WordAt(const void* p) {
  uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

TEST(MemoryManagerTest, WithoutOptionsTheUserPointerIsTheHeapBlockAndFreeCountsIt) {
  HeapFixture f(0);
  void* p = f.manager.Alloc(24, bfx::kCategoryPaths);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
  EXPECT_TRUE(f.heap->Contains(p));
  // The sequence number advances even when no header records it.
  EXPECT_EQ(f.manager.GetNextSequence(), 1u);
  f.manager.Free(p);
  EXPECT_EQ(f.manager.GetFreeCount(), 1u);
  // Freeing null is accepted and leaves the free count alone.
  f.manager.Free(nullptr);
  EXPECT_EQ(f.manager.GetFreeCount(), 1u);
}

TEST(MemoryManagerTest, HeaderAndTrailerSizesFollowTheOptions) {
  struct Case {
    uint8_t options;
    uint32_t header;
    uint32_t trailer;
  };
  // Each option adds one 4-byte header word, so all three give 12. Only the debug fill adds a
  // trailer, the 4-byte guard.
  const Case cases[] = {
      {0, 0, 0},
      {MemoryManager::kSequenceHeader, 4, 0},
      {MemoryManager::kDebugFill, 4, 4},
      {MemoryManager::kCategoryStatistics, 4, 0},
      {MemoryManager::kSequenceHeader | MemoryManager::kDebugFill | MemoryManager::kCategoryStatistics, 12, 4},
  };
  for (const Case& c : cases) {
    HeapFixture f(c.options);
    EXPECT_EQ(f.manager.GetHeaderSize(), c.header) << int(c.options);
    EXPECT_EQ(f.manager.GetTrailerSize(), c.trailer) << int(c.options);
  }
}

TEST(MemoryManagerTest, StatisticsFollowABlockAndKeepTheirPeaks) {
  HeapFixture f(MemoryManager::kCategoryStatistics);
  // Taken by value, so the baseline keeps its figures while the manager's own change.
  const bfx::MemoryCategoryStats before = f.manager.GetStats(bfx::kCategoryPaths);
  void* p = f.manager.Alloc(100, bfx::kCategoryPaths);
  const bfx::MemoryCategoryStats& during = f.manager.GetStats(bfx::kCategoryPaths);
  // With statistics alone the header is just the category word, so the heap block starts 4 bytes
  // before the user pointer.
  const uint8_t* block = static_cast<const uint8_t*>(p) - 4;
  const uint32_t usable = static_cast<uint32_t>(f.heap->UsableSize(block));
  EXPECT_EQ(WordAt(block), bfx::kCategoryPaths);
  EXPECT_EQ(during.liveBlocks, before.liveBlocks + 1);
  EXPECT_EQ(during.totalAllocations, before.totalAllocations + 1);
  // The figures follow the heap's usable size, not the 100 bytes asked for. If the heap gave 112,
  // net would rise by 108 and gross by 112.
  EXPECT_EQ(during.liveNetBytes, before.liveNetBytes + usable - 4);
  EXPECT_EQ(during.liveGrossBytes, before.liveGrossBytes + usable);
  EXPECT_GE(usable - 4, 100u);
  f.manager.Free(p);
  const bfx::MemoryCategoryStats& after = f.manager.GetStats(bfx::kCategoryPaths);
  EXPECT_EQ(after.liveBlocks, before.liveBlocks);
  EXPECT_EQ(after.liveNetBytes, before.liveNetBytes);
  EXPECT_EQ(after.liveGrossBytes, before.liveGrossBytes);
  EXPECT_EQ(after.totalAllocations, before.totalAllocations + 1);
  // The peaks and the total survive the free. They can be compared with this one block because it
  // is the only one made in the category.
  EXPECT_EQ(after.peakNetBytes, usable - 4);
  EXPECT_EQ(after.peakGrossBytes, usable);
  EXPECT_EQ(f.manager.GetStats(bfx::kCategoryIslands).liveBlocks, 0u);
}

TEST(MemoryManagerTest, DebugFillMarksFreshGuardedAndFreedMemory) {
  HeapFixture f(MemoryManager::kDebugFill);
  uint8_t* p = static_cast<uint8_t*>(f.manager.Alloc(40, bfx::kCategoryTemp));
  uint8_t* block = p - 4;
  // Read while the block is still allocated, because the checks after the free need it too.
  const size_t usable = f.heap->UsableSize(block);
  EXPECT_EQ(WordAt(block), MemoryManager::kMagic);
  // The fill runs from behind the magic word up to the guard, so it also covers any slack beyond
  // the 40 bytes requested. The guard sits at the end of the usable size, not at the end of the
  // request.
  for (size_t i = 4; i < usable - 4; ++i) ASSERT_EQ(block[i], MemoryManager::kFreshFill) << i;
  EXPECT_EQ(WordAt(block + usable - 4), MemoryManager::kGuardWord);
  f.manager.Free(p);
  // The heap's own links now sit at the freed block's ends; between them it keeps the fill.
  zyn::UnpoisonMemory(block, usable);
  for (size_t i = 16; i < usable - 4; ++i) ASSERT_EQ(block[i], MemoryManager::kFreedFill) << i;
}

TEST(MemoryManagerTest, AlignedBlocksPadAfterTheHeaderAndFreeFindsTheHeader) {
  HeapFixture f(MemoryManager::kSequenceHeader | MemoryManager::kCategoryStatistics);
  std::vector<uint8_t*> blocks;
  for (int i = 0; i < 8; ++i) {
    uint8_t* p = static_cast<uint8_t*>(f.manager.AllocAligned(16, 20 + i, bfx::kCategoryObstacles));
    ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    // Walks back over the padding to the header's end. This works only because the byte it must
    // stop at, the top byte of a small category id, differs from the fill byte.
    uint8_t* gap = p - 1;
    while (*gap == MemoryManager::kAlignmentFill) --gap;
    // The header's last byte is the category word's top byte.
    EXPECT_EQ(*gap, 0) << i;
    // `gap` is on the last header byte, so the category word starts 3 bytes before it and the
    // sequence word 7 before. A new manager counts from 0, so the sequence equals the loop index.
    EXPECT_EQ(WordAt(gap - 3), bfx::kCategoryObstacles);
    EXPECT_EQ(WordAt(gap - 7), static_cast<uint32_t>(i));
    blocks.push_back(p);
  }
  EXPECT_EQ(f.manager.GetStats(bfx::kCategoryObstacles).liveBlocks, 8u);
  // Free receives only the padded pointer and must find the header itself. The category figures
  // return to zero only if it reads the right words.
  for (uint8_t* p : blocks) f.manager.Free(p);
  EXPECT_EQ(f.manager.GetStats(bfx::kCategoryObstacles).liveBlocks, 0u);
  EXPECT_EQ(f.manager.GetStats(bfx::kCategoryObstacles).liveGrossBytes, 0u);
  EXPECT_EQ(f.manager.GetFreeCount(), 8u);
}

TEST(MemoryManagerTest, WithoutAHeaderLargeAlignmentsTakeAnAlignedHeapBlock) {
  HeapFixture f(0);
  void* p = f.manager.AllocAligned(64, 100, bfx::kCategoryPlanner);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
  // Asking the heap about `p` directly treats it as the start of a heap block, with no padding in
  // front.
  EXPECT_GE(f.heap->UsableSize(p), 100u);
  f.manager.Free(p);
  EXPECT_EQ(f.manager.GetFreeCount(), 1u);
}

// Serves memory from the global operator new and counts the calls, so a test can see that the
// manager passed them on.
class CountingAllocator final : public bfx::HostAllocator {
 public:
  void* Alloc(size_t size) override {
    ++allocs;
    return ::operator new(size);
  }
  void* AllocAligned(size_t alignment, size_t size) override {
    ++allocs;
    return ::operator new(size, std::align_val_t(alignment));
  }
  void Free(void* block) override {
    ++frees;
    ::operator delete(block);
  }
  int allocs = 0;
  int frees = 0;
};

TEST(MemoryManagerTest, HostModeForwardsEveryCallAndKeepsNoFigures) {
  CountingAllocator host;
  MemoryManager manager(&host);
  void* p = manager.Alloc(32, bfx::kCategorySystem);
  manager.Free(p);
  EXPECT_EQ(host.allocs, 1);
  EXPECT_EQ(host.frees, 1);
  EXPECT_EQ(manager.GetOptions(), 0);
  // One block was allocated, yet the total stays 0: in host mode the statistics are not kept.
  EXPECT_EQ(manager.GetStats(bfx::kCategorySystem).totalAllocations, 0u);
}

TEST(MemoryManagerDeathTest, AnExhaustedHeapReportsTheCategoryAndSize) {
  // The statement runs in a child process, so the fixture is built inside it, and the pattern is
  // matched against the child's error output. 3 << 30 is 3221225472, which needs the size_t
  // operand because it does not fit a 32-bit int.
  EXPECT_DEATH(
      {
        HeapFixture f(0);
        // More than the low region will ever give one range.
        f.manager.Alloc(size_t{3} << 30, bfx::kCategoryIslands);
      },
      "3221225472 bytes.*\"islands\"");
}

TEST(MemoryCategoryTest, BuiltInAndModuleCategoriesTakeTheirIdsInOrder) {
  // The position in this list is the expected id, so a name inserted in the middle would shift all
  // those after it.
  const char* const expected[] = {"DEFAULT",    "Debug",        "Temp",        "bfxMover",     "bfxMover3D",
                                  "bfxNavigator", "bfxPlanner", "paths",       "upaths",       "ppaths",
                                  "obstacles",  "dynAreas",     "islands",     "xgraph",       "bfxPlanner3D",
                                  "NBody",      "NBody endpts", "NBody pairs", "String",       "bfxSystem",
                                  "Replay"};
  for (uint8_t id = 0; id < std::size(expected); ++id) {
    // Must stop the test on null, since building a std::string from a null pointer is undefined.
    ASSERT_NE(bfx::GetMemoryCategoryName(id), nullptr) << int(id);
    EXPECT_EQ(std::string(bfx::GetMemoryCategoryName(id)), expected[id]);
  }
  // Ties the constants to the list: entry 19 is "bfxSystem" and entry 7 is "paths".
  EXPECT_EQ(bfx::kCategorySystem, 19);
  EXPECT_EQ(bfx::kCategoryPaths, 7);
}

TEST(MemoryCategoryTest, RegisteringANameTwiceGivesTwoIds) {
  const uint8_t first = bfx::RegisterMemoryCategory("twice");
  const uint8_t second = bfx::RegisterMemoryCategory("twice");
  // Registering does not look for an existing name; it takes the next id. The ids are compared
  // with each other, so the test does not depend on how many categories were registered before.
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(bfx::GetLastMemoryCategory(), second);
  // An id just past the last one gives null rather than a stale or default name.
  EXPECT_EQ(bfx::GetMemoryCategoryName(static_cast<uint8_t>(second + 1)), nullptr);
}

}  // namespace
