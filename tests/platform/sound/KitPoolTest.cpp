// The kit's pool: first-fit blocks inside the block it was given, freed neighbours joined,
// its statistics, and a clean refusal when full.
#include "platform/sound/KitPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zyn::test {
namespace {

TEST(KitPoolTest, BlocksStayInsideAndFreedNeighboursJoin) {
  std::vector<uint8_t> block(1 << 16);
  KitPool pool;
  pool.Initialize(block.data() + 3, block.size() - 3);  // an unaligned start is rounded up
  void* a = pool.Alloc(1000);
  void* b = pool.Alloc(2000);
  void* c = pool.Alloc(3000);
  for (void* p : {a, b, c}) {
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(pool.Owns(p));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
  }
  EXPECT_GE(pool.CurrentBytes(), 6000u);
  const uint64_t peak = pool.CurrentBytes();
  pool.Free(a);
  pool.Free(c);
  pool.Free(b);  // joins both sides
  EXPECT_EQ(pool.CurrentBytes(), 0u);
  EXPECT_EQ(pool.MaxBytes(), peak);
  // With every chunk joined again, nearly the whole pool comes out in one piece.
  void* whole = pool.Alloc(pool.Capacity() - 64);
  EXPECT_NE(whole, nullptr);
  pool.Free(whole);
}

TEST(KitPoolTest, AFullPoolRefusesWithoutHarm) {
  std::vector<uint8_t> block(4096);
  KitPool pool;
  pool.Initialize(block.data(), block.size());
  EXPECT_EQ(pool.Alloc(8192), nullptr);
  std::vector<void*> taken;
  while (void* p = pool.Alloc(100)) taken.push_back(p);
  EXPECT_GT(taken.size(), 10u);
  EXPECT_EQ(pool.Alloc(16), nullptr);
  for (void* p : taken) pool.Free(p);
  EXPECT_EQ(pool.CurrentBytes(), 0u);
}

TEST(KitPoolTest, KitArrayGrowsInThePool) {
  std::vector<uint8_t> block(1 << 16);
  KitPool pool;
  pool.Initialize(block.data(), block.size());
  {
    KitArray<int32_t> values;
    for (int32_t i = 0; i < 100; ++i) ASSERT_TRUE(values.Push(pool, i));
    values.Insert(pool, 0, -1);
    EXPECT_TRUE(values.Remove(50));
    EXPECT_FALSE(values.Contains(50));
    EXPECT_EQ(values.Count(), 100u);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[99], 99);
    EXPECT_GT(pool.CurrentBytes(), 400u);
  }
  EXPECT_EQ(pool.CurrentBytes(), 0u);
}

}  // namespace
}  // namespace zyn::test
