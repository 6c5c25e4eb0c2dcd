// The middleware's containers over its memory: array growth, borrowed and owned buffers,
// arrays of owned arrays, the block pool, the pooled list and the min-heap.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/MiddlewareSystemFixture.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/containers/BlockPool.h"
#include "bfx/runtime/containers/BufferRef.h"
#include "bfx/runtime/containers/MinHeap.h"
#include "bfx/runtime/containers/OwnedArrays.h"
#include "bfx/runtime/containers/PooledList.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/MemoryManager.h"

namespace {

// Checks the containers by the memory they hold as well as by their contents. The fixture brings
// up a middleware system with memory statistics switched on, so a test can read the live blocks
// and total allocations of a category and tell whether a buffer was grown, kept or freed.
// Containers that take a category charge their blocks to it, which lets one test follow outer and
// inner storage separately. Contents are checked through indexing, popping or walking the links.
class ContainersTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    bfx::SystemParams params;
    // Has to be set before Create, which takes the parameters; the block counts expected below
    // come from these statistics.
    params.collectMemoryStats = true;
    Create(params);
  }
  const bfx::MemoryCategoryStats& Stats(uint8_t category) {
    return bfx::g_system->memoryManager->GetStats(category);
  }
};

TEST_F(ContainersTest, AnArrayDoublesFromOneAndPushesAnElementOfItself) {
  bfx::Array<int32_t> values(bfx::kCategoryPaths);
  std::vector<int32_t> capacities;
  for (int32_t i = 0; i < 5; ++i) {
    values.Push(i * 10);
    capacities.push_back(values.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8}));
  // The four allocations are for capacities 1, 2, 4 and 8; the push that finds room at capacity 4
  // costs none. One live block shows that each outgrown buffer was released.
  EXPECT_EQ(Stats(bfx::kCategoryPaths).totalAllocations, 4u);
  EXPECT_EQ(Stats(bfx::kCategoryPaths).liveBlocks, 1u);
  // Pushing element 0 while full (8 of 8 after three more) copies it before the buffer moves.
  for (int32_t i = 5; i < 8; ++i) values.Push(i * 10);
  values.Push(values[0]);
  EXPECT_EQ(values.Count(), 9);
  EXPECT_EQ(values[8], 0);
  // The last element fills the gap, so order is not kept: index 1 held 10 and now holds the 0 that
  // was pushed to index 8.
  values.RemoveBySwap(1);
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(values.Count(), 8);
  values.ClearAndFree();
  EXPECT_EQ(values.Capacity(), 0);
  EXPECT_EQ(Stats(bfx::kCategoryPaths).liveBlocks, 0u);
}

TEST_F(ContainersTest, ClearingABufferFreesItOnlyWhenOwned) {
  auto* owned = static_cast<int32_t*>(bfx::AllocFromSystem(4 * sizeof(int32_t), bfx::kCategoryPaths));
  auto* borrowed = static_cast<int32_t*>(bfx::AllocFromSystem(4 * sizeof(int32_t), bfx::kCategoryPaths));
  ASSERT_EQ(Stats(bfx::kCategoryPaths).liveBlocks, 2u);
  // The owned buffer must go first: clearing it takes the count from 2 to 1, and clearing the
  // borrowed one must then leave it at 1, so one expectation serves both passes.
  for (const bool isOwned : {true, false}) {
    bfx::BufferRef<int32_t> ref{isOwned ? owned : borrowed, 4, isOwned};
    ref.Clear();
    EXPECT_EQ(ref.buffer, nullptr);
    EXPECT_EQ(ref.count, 0);
    EXPECT_FALSE(ref.owned);
    EXPECT_EQ(Stats(bfx::kCategoryPaths).liveBlocks, 1u) << (isOwned ? "the owned one is freed" : "borrowed: kept");
  }
  // Clearing the reference left this block allocated, so the test still has to release it.
  bfx::FreeToSystem(borrowed);
}

TEST_F(ContainersTest, AnArrayOfOwnedArraysFreesEachInnerArrayThenItsOwnBuffer) {
  // A baseline is needed because the running system may hold blocks in this category too.
  const uint32_t systemBlocks = Stats(bfx::kCategorySystem).liveBlocks;
  {
    bfx::OwnedArrays<uint32_t> arrays(bfx::kCategorySystem);
    EXPECT_EQ(arrays.Count(), 0);
    arrays.Add(bfx::kCategoryPaths).Push(7);
    // Taken after the last Add and used only while no further array is added.
    bfx::Array<uint32_t>& second = arrays.Add(bfx::kCategoryPaths);
    second.Push(8);
    second.Push(9);
    ASSERT_EQ(arrays.Count(), 2);
    EXPECT_EQ(arrays[0][0], 7u);
    EXPECT_EQ(arrays[1].Count(), 2);
    EXPECT_EQ(Stats(bfx::kCategoryPaths).liveBlocks, 2u) << "the inner buffers";
    // The inner array objects are blocks of their own, apart from the outer buffer: 1 + 2 = 3.
    // Their elements are charged to the paths category instead.
    EXPECT_EQ(Stats(bfx::kCategorySystem).liveBlocks, systemBlocks + 3) << "the outer buffer, the two inner arrays";
  }
  // The scope above has ended, so the destructor alone must have released both levels.
  EXPECT_EQ(Stats(bfx::kCategoryPaths).liveBlocks, 0u);
  EXPECT_EQ(Stats(bfx::kCategorySystem).liveBlocks, systemBlocks);
}

TEST_F(ContainersTest, APoolHandsOutRecordsInAddressOrderAndTakesASecondBlockAfterAHundred) {
  struct Record {
    void* link;
    int32_t value;
  };
  bfx::BlockPool pool(sizeof(Record), bfx::kCategoryObstacles);
  std::vector<uint8_t*> taken;
  for (int32_t i = 0; i < bfx::BlockPool::kElementsPerBlock; ++i) taken.push_back(static_cast<uint8_t*>(pool.Take()));
  // Neighbouring records lie exactly one record size apart, which also shows that the first block
  // is one contiguous run with no header between records.
  for (size_t i = 1; i < taken.size(); ++i) ASSERT_EQ(taken[i] - taken[i - 1], static_cast<ptrdiff_t>(sizeof(Record)));
  EXPECT_EQ(pool.GetBlockCount(), 1);
  void* hundredAndFirst = pool.Take();
  EXPECT_EQ(pool.GetBlockCount(), 2);
  EXPECT_EQ(Stats(bfx::kCategoryObstacles).liveBlocks, 2u);
  // A returned record is handed out again before any unused one, although the second block still
  // has room.
  pool.GiveBack(taken[7]);
  EXPECT_EQ(pool.Take(), taken[7]);
  (void)hundredAndFirst;
  pool.FreeAll();
  EXPECT_EQ(pool.GetBlockCount(), 0);
  EXPECT_EQ(Stats(bfx::kCategoryObstacles).liveBlocks, 0u);
}

TEST_F(ContainersTest, APoolGivenItsOwnBlockSizeFillsThatManyRecordsABlock) {
  struct Case {
    int32_t perBlock;
    int32_t taken;
    int32_t blocks;
  };
  // The count rounds up: 401 records at 200 a block need 200 + 200 + 1, so three blocks. A size of
  // 0 still works and gives every record its own block.
  for (const Case c : {Case{75, 75, 1}, Case{75, 76, 2}, Case{200, 401, 3}, Case{0, 2, 2}}) {
    SCOPED_TRACE(c.perBlock);
    bfx::BlockPool pool(sizeof(int64_t), bfx::kCategoryObstacles, c.perBlock);
    for (int32_t i = 0; i < c.taken; ++i) pool.Take();
    EXPECT_EQ(pool.GetBlockCount(), c.blocks);
  }
}

TEST_F(ContainersTest, APooledListKeepsInsertionOrderAndUnlinksInPlace) {
  bfx::PooledList<int32_t> list;
  EXPECT_TRUE(list.IsEmpty());
  // Inserting before the sentinel appends, since the sentinel stands after the tail and before the
  // head.
  for (int32_t v : {1, 2, 3}) list.InsertBefore(list.Sentinel(), v);
  std::vector<int32_t> walked;
  for (auto* n = list.Head(); n != list.Sentinel(); n = n->next) walked.push_back(n->value);
  EXPECT_EQ(walked, (std::vector<int32_t>{1, 2, 3}));
  // Removes 2 from the middle; with 0 then put before the head the list is 0, 1, 3. Walking it
  // backwards checks the previous links, which the first walk never touched.
  list.Unlink(list.Head()->next);
  list.InsertBefore(list.Head(), 0);
  walked.clear();
  for (auto* n = list.Tail(); n != list.Sentinel(); n = n->previous) walked.push_back(n->value);
  EXPECT_EQ(walked, (std::vector<int32_t>{3, 1, 0}));
}

TEST_F(ContainersTest, AMinHeapPopsInKeyOrder) {
  struct Case {
    std::vector<float> keys;
    std::vector<float> popped;
  };
  const Case cases[] = {
      {{5, 1, 3}, {1, 3, 5}},
      {{4, 4, 2, 8, 1, 4, 0.5f}, {0.5f, 1, 2, 4, 4, 4, 8}},
      {{7}, {7}},
  };
  for (const Case& c : cases) {
    bfx::MinHeap heap(bfx::kCategoryPlanner);
    for (float key : c.keys) heap.Push(nullptr, key);
    std::vector<float> popped;
    while (!heap.IsEmpty()) popped.push_back(heap.Pop().key);
    EXPECT_EQ(popped, c.popped);
  }
}

TEST_F(ContainersTest, OnEqualKeysSiftingDownTakesTheRightChild) {
  int a = 0, b = 0, c = 0, d = 0;
  bfx::MinHeap heap(bfx::kCategoryPlanner);
  // The keys arrive in rising order, so no push moves an earlier item and d ends up below b.
  heap.Push(&a, 1.0f);
  heap.Push(&b, 2.0f);
  heap.Push(&c, 2.0f);
  heap.Push(&d, 3.0f);
  // Popping a moves d to the root; of its children b and c, equal in key, c (the right) rises.
  std::vector<int*> popped;
  while (!heap.IsEmpty()) popped.push_back(static_cast<int*>(heap.Pop().item));
  EXPECT_EQ(popped, (std::vector<int*>{&a, &c, &b, &d}));
}

}  // namespace
