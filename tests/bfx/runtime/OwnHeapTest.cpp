// The middleware's own heap: its size limits, growth into low-region segments when the
// host's block is full, direct ranges for large requests, and segments given back once free.
#include "bfx/runtime/memory/OwnHeap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/memory/LowRegion.h"

namespace {

using bfx::OwnHeap;

// A null pointer also compares below the region's end and would pass, so the tests assert that a
// pointer is non-null before asking this.
bool InLowRegion(const void* p) { return reinterpret_cast<uintptr_t>(p) < platform::kLowRegionEnd; }

TEST(OwnHeapTest, CreationRefusesBlocksOutsideItsLimits) {
  std::vector<uint64_t> storage((2u << 20) / 8);
  struct Case {
    size_t size;
    bool made;
  };
  // The lower limit is exclusive: a block of exactly kMinBlockSize is refused, and eight bytes
  // more is enough.
  const Case cases[] = {{512, false}, {OwnHeap::kMinBlockSize, false}, {OwnHeap::kMinBlockSize + 8, true},
                        {2u << 20, true}};
  for (const Case& c : cases) {
    // The returned heap is a temporary that dies with this statement, so the next case finds no
    // live heap in the shared storage.
    EXPECT_EQ(OwnHeap::Create(storage.data(), c.size) != nullptr, c.made) << c.size;
  }
  EXPECT_EQ(OwnHeap::Create(storage.data(), size_t{4} << 30), nullptr);
}

TEST(OwnHeapTest, WithoutABlockTheHeapLivesInTheLowRegion) {
  std::unique_ptr<OwnHeap> heap = OwnHeap::Create(nullptr, 100000);
  ASSERT_NE(heap, nullptr);
  void* p = heap->Malloc(90000);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(InLowRegion(p));
  EXPECT_EQ(heap->GetSegmentCount(), 1u);
  heap->Free(p);
  // The first segment stays even when nothing is left in it.
  EXPECT_EQ(heap->GetSegmentCount(), 1u);
}

TEST(OwnHeapTest, AFullBlockGrowsBySegmentsThatGoBackWhenWhollyFree) {
  std::vector<uint64_t> storage(65536 / 8);
  std::unique_ptr<OwnHeap> heap = OwnHeap::Create(storage.data(), 65536);
  void* inBlock = heap->Malloc(30000);
  ASSERT_NE(inBlock, nullptr);
  EXPECT_EQ(heap->GetSegmentCount(), 1u);
  std::vector<void*> grown;
  for (int i = 0; i < 8; ++i) {
    // The block cannot hold these: 30000 + 20000 fits in 65536, but one more 20000 makes 70000, so
    // later requests need new segments.
    void* p = heap->Malloc(20000);
    ASSERT_NE(p, nullptr);
    grown.push_back(p);
  }
  EXPECT_GT(heap->GetSegmentCount(), 1u);
  EXPECT_TRUE(InLowRegion(grown.back()));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(grown.back()) % OwnHeap::kAlignment, 0u);
  for (void* p : grown) heap->Free(p);
  // The count drops to one while inBlock is still allocated, so an allocation in the host's block
  // does not hold the grown segments back.
  EXPECT_EQ(heap->GetSegmentCount(), 1u);
  EXPECT_TRUE(heap->Contains(inBlock));
  heap->Free(inBlock);
  EXPECT_EQ(heap->GetSegmentCount(), 1u);
}

TEST(OwnHeapTest, LargeRequestsTheBlockCannotServeGetARangeOfTheirOwn) {
  std::vector<uint64_t> storage(65536 / 8);
  std::unique_ptr<OwnHeap> heap = OwnHeap::Create(storage.data(), 65536);
  void* large = heap->Malloc(OwnHeap::kDirectThreshold);
  ASSERT_NE(large, nullptr);
  EXPECT_TRUE(InLowRegion(large));
  EXPECT_GE(heap->UsableSize(large), OwnHeap::kDirectThreshold);
  // Writing the last requested byte shows that the range is usable to its end.
  static_cast<char*>(large)[OwnHeap::kDirectThreshold - 1] = 1;
  EXPECT_EQ(heap->GetSegmentCount(), 2u);
  void* aligned = heap->Memalign(256, 100);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
  heap->Free(large);
  // The aligned allocation is still live here, so a count of one shows that it took no segment of
  // its own.
  EXPECT_EQ(heap->GetSegmentCount(), 1u);
  heap->Free(aligned);
}

}  // namespace
