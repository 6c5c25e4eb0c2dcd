/*
 * Checks a particle pool whose records are linked by index into either a free list or a live list.
 * `Take` moves a record from the free list to the head of the live list and `Release` moves it
 * back, so the two counts have to add up to the capacity. Spare records follow the particles in
 * the same array but belong to neither list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/emitters/ParticlePool.h"

namespace zyn {
namespace {

std::vector<uint32_t> LiveOrder(const ParticlePool& pool) {
  std::vector<uint32_t> order;
  // The size limit ends the walk if damaged links form a loop, so the test fails instead of
  // hanging.
  for (Particle* p = pool.Newest(); p != nullptr && order.size() <= 16; p = pool.Linked(*p, false))
    order.push_back(p->Index());
  return order;
}

std::vector<uint32_t> LiveOrderFromOldest(const ParticlePool& pool) {
  std::vector<uint32_t> order;
  // Walks the opposite links and inserts at the front, so the result can be compared directly with
  // `LiveOrder`.
  for (Particle* p = pool.Oldest(); p != nullptr && order.size() <= 16; p = pool.Linked(*p, true))
    order.insert(order.begin(), p->Index());
  return order;
}

TEST(ParticlePoolTest, AllocationLinksTheFreeListAndCountsTheParticles) {
  // The counters are shared by all pools, so the test compares against the value found at the
  // start.
  const int64_t before = GetParticleCounters().allocated;
  ParticlePool pool;
  ASSERT_NE(pool.Allocate(4, 2), nullptr);
  EXPECT_EQ(pool.Allocate(4, 2), nullptr) << "a pool with records is not made again";
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pool.Records()) % 32, 0u);
  EXPECT_EQ(pool.FreeCount(), 4);
  EXPECT_EQ(pool.LiveCount(), 0);
  EXPECT_EQ(pool.FreeHead(), 0);
  EXPECT_EQ(pool.Newest(), nullptr);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(pool.GetRecord(i)->Index(), static_cast<uint32_t>(i));
  // Record 3 is the last particle and ends the free list. Records 4 and 5 are the spares, linked
  // to nothing.
  EXPECT_EQ(pool.GetRecord(3)->next, -1);
  EXPECT_EQ(pool.GetRecord(4)->previous, -1);
  EXPECT_EQ(pool.GetRecord(5)->next, -1);
  EXPECT_EQ(GetParticleCounters().allocated, before + 4) << "spares are not counted";
  EXPECT_GE(GetParticleCounters().highWater, before + 4);
  pool.Free();
  EXPECT_EQ(GetParticleCounters().allocated, before);
  EXPECT_EQ(pool.Capacity(), 0);
  EXPECT_EQ(pool.FreeHead(), -1);
}

TEST(ParticlePoolTest, RefusesEmptyAndOversizedPools) {
  ParticlePool pool;
  EXPECT_EQ(pool.Allocate(0, 0), nullptr);
  EXPECT_EQ(pool.Allocate(-3, 2), nullptr);
  // Spares use up indices as well: one less than the most plus 2 is one too many, while two less
  // fits exactly.
  EXPECT_EQ(pool.Allocate(ParticlePool::kMostRecords - 1, 2), nullptr) << "indices would wrap the 12-bit field";
  EXPECT_NE(pool.Allocate(ParticlePool::kMostRecords - 2, 2), nullptr);
  EXPECT_EQ(pool.GetRecord(ParticlePool::kMostRecords - 1)->Index(),
            static_cast<uint32_t>(ParticlePool::kMostRecords - 1));
}

TEST(ParticlePoolTest, LimitPoolSizeKeepsEveryIndexInTwelveBits) {
  struct Case {
    int32_t particles, spares, limitedTo;
    bool limited;
  };
  // Only the particles are cut. With 2 spares 4096 becomes 4094, so the highest index is still
  // 4095.
  const Case cases[] = {{100, 0, 100, false}, {4096, 0, 4096, false}, {4096, 2, 4094, true}, {90000, 0, 4096, true}};
  for (const Case& c : cases) {
    const ParticlePoolLimit limit = LimitPoolSize(c.particles, c.spares);
    EXPECT_EQ(limit.particles, c.limitedTo) << c.particles;
    EXPECT_EQ(limit.spares, c.spares);
    EXPECT_EQ(limit.limited, c.limited) << c.particles;
  }
}

TEST(ParticlePoolTest, TakingBeyondTheCapacityGivesNullAndAReleasedRecordComesBack) {
  ParticlePool pool;
  pool.Allocate(3, 0);
  Particle* taken[3];
  for (Particle*& p : taken) ASSERT_NE(p = pool.Take(), nullptr);
  EXPECT_EQ(pool.Take(), nullptr);
  EXPECT_EQ(pool.FreeCount(), 0);
  EXPECT_EQ(pool.LiveCount(), 3);
  EXPECT_EQ(pool.Release(taken[1]), 1);
  EXPECT_FALSE(taken[1]->IsAlive());
  // The free list was empty before the release, so the returned record is the only one that can
  // come back.
  EXPECT_EQ(pool.Take(), taken[1]);
}

TEST(ParticlePoolTest, LiveListRunsNewestToOldestAndRelinksOnReleaseAndMove) {
  ParticlePool pool;
  pool.Allocate(5, 2);
  Particle* a = pool.Take();
  Particle* b = pool.Take();
  Particle* c = pool.Take();
  EXPECT_EQ(LiveOrder(pool), (std::vector<uint32_t>{c->Index(), b->Index(), a->Index()}));
  EXPECT_EQ(pool.Oldest(), a);
  // Takes out the middle record, so both neighbours have to be linked to each other. Walking the
  // list from both ends would show a link left behind.
  pool.Release(b);
  EXPECT_EQ(LiveOrder(pool), (std::vector<uint32_t>{c->Index(), a->Index()}));
  EXPECT_EQ(LiveOrderFromOldest(pool), LiveOrder(pool)) << "both directions agree";
  // `a` is the tail here, so the move must also make `c` the oldest.
  pool.MoveToHead(a);
  EXPECT_EQ(LiveOrder(pool), (std::vector<uint32_t>{a->Index(), c->Index()}));
  EXPECT_EQ(pool.Oldest(), c);
  EXPECT_EQ(LiveOrderFromOldest(pool), LiveOrder(pool));
  pool.MoveToHead(a);
  EXPECT_EQ(LiveOrder(pool), (std::vector<uint32_t>{a->Index(), c->Index()})) << "the head stays";
  pool.Release(c);
  pool.Release(a);
  EXPECT_EQ(pool.Newest(), nullptr);
  EXPECT_EQ(pool.Oldest(), nullptr);
  EXPECT_EQ(pool.Release(a), 0) << "nothing is live";
}

// A record that is idle, a spare or from outside the pool returns 0 and leaves both counts as they
// were.
TEST(ParticlePoolTest, ReleaseRefusesRecordsThatAreNotLiveOnesOfThePool) {
  ParticlePool pool;
  pool.Allocate(2, 2);
  Particle* live = pool.Take();
  Particle* idle = pool.GetRecord(1);
  Particle stranger;
  EXPECT_EQ(pool.Release(idle), 0);
  EXPECT_EQ(pool.Release(pool.Spare0()), 0);
  EXPECT_EQ(pool.Release(&stranger), 0);
  EXPECT_EQ(pool.LiveCount(), 1);
  EXPECT_EQ(pool.FreeCount(), 1);
  EXPECT_EQ(pool.Release(live), 1);
}

TEST(ParticlePoolTest, DamagedFreeListGivesNull) {
  ParticlePool pool;
  pool.Allocate(2, 0);
  // Marks the head of the free list as alive. `Take` checks for this and gives null rather than
  // hand out a record that seems to be in use.
  pool.GetRecord(0)->frameWord |= Particle::kFrameAlive;
  EXPECT_EQ(pool.Take(), nullptr);
}

TEST(ParticlePoolTest, RecordsAndSparesByIndex) {
  ParticlePool withSpares;
  withSpares.Allocate(4, 2);
  // The index runs on from the particles into the spares: with 4 particles, 4 and 5 are spares and
  // 6 is past the end.
  EXPECT_EQ(withSpares.GetRecord(5), withSpares.Spare1());
  EXPECT_EQ(withSpares.GetRecord(4), withSpares.Spare0());
  EXPECT_EQ(withSpares.GetRecord(6), nullptr);
  EXPECT_EQ(withSpares.GetRecord(-1), nullptr);
  ParticlePool without;
  without.Allocate(4, 0);
  EXPECT_EQ(without.GetRecord(5), nullptr);
  EXPECT_EQ(without.Spare0(), nullptr);
  ParticlePool empty;
  EXPECT_EQ(empty.GetRecord(0), nullptr);
}

TEST(ParticlePoolTest, ReleaseAllEmptiesTheLiveList) {
  ParticlePool pool;
  pool.Allocate(6, 0);
  for (int i = 0; i < 4; ++i) pool.Take();
  pool.ReleaseAll();
  EXPECT_EQ(pool.LiveCount(), 0);
  EXPECT_EQ(pool.FreeCount(), 6);
  EXPECT_EQ(pool.Newest(), nullptr);
  // Counting by taking proves that the free list really links all six records, which `FreeCount`
  // alone would not show.
  int taken = 0;
  while (pool.Take() != nullptr) ++taken;
  EXPECT_EQ(taken, 6) << "every record went back to the free list";
}

}  // namespace
}  // namespace zyn
