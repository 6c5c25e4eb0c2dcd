/*
 * Checks the chained hash table behind the maps and sets: bucket counts, duplicates, growth,
 * iteration order and node storage. Two sizes matter throughout: the buckets allocated and the
 * buckets in use, which can be fewer. Growth follows a table of primes and happens as the element
 * count passes the buckets in use, while emptying the table drops the buckets in use to one
 * without giving up the array. Several tests fix the exact iteration order, which depends on new
 * nodes going to the front of their chain.
 */
#include "engine/core/containers/HashTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/core/containers/Tracked.h"

namespace {

using zyn::HashMap;
using zyn::HashSet;
using zyn::test::Tracked;

// Iteration goes through the buckets by index and along each chain from its head, so the key list
// reveals both placement and chain order.
template <typename Table>
std::vector<uint32_t> KeysInOrder(const Table& table) {
  std::vector<uint32_t> keys;
  for (auto it = table.Begin(); it != table.End(); ++it) keys.push_back(it->key);
  return keys;
}

TEST(HashTableTest, StartsWithSeventeenBucketsAndReservesFromThePrimeTable) {
  struct Case {
    uint32_t reserved;
    uint32_t expectedAllocated;
  };
  const Case cases[] = {{17, 17}, {12, 17}, {100, 193}, {1000, 1543}, {2048, 3079}, {12289, 12289}};
  for (const Case& c : cases) {
    HashMap<uint32_t, uint32_t> table(c.reserved);
    // The reserved size is rounded up to a prime of the table, 100 to 193 for instance, but the
    // table still starts out using 17 buckets.
    EXPECT_EQ(table.AllocatedBuckets(), c.expectedAllocated) << c.reserved;
    EXPECT_EQ(table.BucketCount(), 17u);
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_TRUE(table.IsGrowable());
  }
  HashMap<uint32_t, uint32_t> table;
  EXPECT_EQ(table.AllocatedBuckets(), 17u);
  EXPECT_EQ(table.BucketCount(), 17u);
  EXPECT_EQ(table.Begin(), table.End());
}

TEST(HashTableTest, AddKeepsDuplicatesInsertDoesNotRemoveTakesThemAll) {
  HashMap<uint32_t, uint32_t> table;
  table.Add(5, 1);
  table.Add(5, 2);
  EXPECT_EQ(table.Count(), 2u);
  EXPECT_EQ(*table.FindValue(5), 2u);  // the newest node heads the bucket

  auto again = table.Insert(5, 3);
  EXPECT_FALSE(again.inserted);
  // The refused insertion points to the existing node and leaves its value alone.
  EXPECT_EQ(again.iterator->value, 2u);
  auto fresh = table.Insert(6, 4);
  EXPECT_TRUE(fresh.inserted);
  EXPECT_EQ(table.Count(), 3u);

  // A value created here starts at zero, so two additions of 10 give 20.
  table.FindOrInsert(7) += 10;
  table.FindOrInsert(7) += 10;
  EXPECT_EQ(*table.FindValue(7), 20u);

  // Both nodes with key 5 go at once, and the return value counts them.
  EXPECT_EQ(table.Remove(5), 2u);
  EXPECT_EQ(table.Remove(5), 0u);
  EXPECT_EQ(table.FindValue(5), nullptr);
  EXPECT_EQ(table.Count(), 2u);
}

TEST(HashTableTest, GrowsThroughThePrimesAsTheCountPassesTheBuckets) {
  HashMap<uint32_t, uint32_t> table;
  std::vector<std::pair<uint32_t, uint32_t>> growth;  // (count, bucket count) at each change
  uint32_t last = table.BucketCount();
  for (uint32_t key = 0; key < 400; ++key) {
    table.Insert(key * 31, key);
    // The assignment inside the call records the new bucket count and at the same time arms the
    // check for the next change.
    if (table.BucketCount() != last) growth.emplace_back(table.Count(), last = table.BucketCount());
  }
  // The 18th element is the first to exceed 17 buckets and brings 37, the 38th brings 67, and so
  // on up the table.
  EXPECT_EQ(growth, (std::vector<std::pair<uint32_t, uint32_t>>{{18, 37}, {38, 67}, {68, 97}, {98, 193},
                                                                {194, 389}, {390, 769}}));
  EXPECT_EQ(table.AllocatedBuckets(), 769u);
  for (uint32_t key = 0; key < 400; ++key) ASSERT_EQ(*table.FindValue(key * 31), key);
}

TEST(HashTableTest, AnEmptiedTableDropsToOneBucketThenRehashesToSeven) {
  HashMap<uint32_t, uint32_t> table;
  for (uint32_t key = 0; key < 20; ++key) table.Insert(key, key);
  for (uint32_t key = 0; key < 20; ++key) table.Remove(key);
  // Removing the last element resets the buckets in use.
  EXPECT_EQ(table.BucketCount(), 1u);
  EXPECT_EQ(table.AllocatedBuckets(), 37u);

  table.Insert(100, 1);
  // One element in one bucket does not exceed the count; the second does, and the smallest prime
  // not below 2 is 7.
  EXPECT_EQ(table.BucketCount(), 1u);
  table.Insert(101, 2);
  EXPECT_EQ(table.BucketCount(), 7u);
  EXPECT_EQ(table.AllocatedBuckets(), 37u);  // redistributed within the existing array
  EXPECT_EQ(*table.FindValue(100), 1u);
  EXPECT_EQ(*table.FindValue(101), 2u);

  // Erase returns the iterator to the following node, as the erased one can no longer be advanced.
  auto it = table.Begin();
  while (it != table.End()) it = table.Erase(it);
  EXPECT_EQ(table.BucketCount(), 1u);
  table.Insert(1, 1);
  table.Clear();
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.BucketCount(), 1u);
  EXPECT_EQ(table.Begin(), table.End());
}

TEST(HashTableTest, AFixedTableKeepsItsBucketsAndGrowsItsChains) {
  HashMap<uint32_t, uint32_t> table(17, false);
  // Growth is switched off, so 500 keys share 17 chains, roughly 29 to a chain, and must all
  // remain reachable.
  for (uint32_t key = 0; key < 500; ++key) table.Insert(key, key + 1);
  EXPECT_EQ(table.AllocatedBuckets(), 17u);
  EXPECT_EQ(table.BucketCount(), 17u);
  for (uint32_t key = 0; key < 500; ++key) ASSERT_EQ(*table.FindValue(key), key + 1);

  // Emptied, a fixed table still regrows within its array.
  table.Clear();
  table.Insert(1, 1);
  table.Insert(2, 2);
  EXPECT_EQ(table.BucketCount(), 7u);
  EXPECT_EQ(table.AllocatedBuckets(), 17u);
}

TEST(HashTableTest, ReallocatingRehashReversesTheOrderWithinABucket) {
  HashMap<uint32_t, uint32_t> table;
  // 0 and 629 (17 * 37) share bucket 0 under both 17 and 37 buckets.
  table.Insert(0, 0);
  table.Insert(629, 0);
  // 629 was inserted last and so heads the chain.
  EXPECT_EQ(KeysInOrder(table), (std::vector<uint32_t>{629, 0}));
  for (uint32_t key = 1; key < 17; ++key) table.Insert(key, 0);  // the 18th insertion rehashes
  ASSERT_EQ(table.BucketCount(), 37u);
  std::vector<uint32_t> order = KeysInOrder(table);
  // The rehash takes 629 first and then 0, each to the front of the new bucket 0, so 0 ends up
  // ahead.
  EXPECT_EQ(std::vector<uint32_t>(order.begin(), order.begin() + 2), (std::vector<uint32_t>{0, 629}));
}

// Re-bucketing in place takes the buckets in index order and each chain in order, pushing
// every node onto the front of its new bucket: nodes that meet end in reverse of that order.
TEST(HashTableTest, RebucketingInPlacePushesTheChainInBucketOrder) {
  // The large reservation lets the rehash below work within the existing array.
  HashMap<uint32_t, uint32_t> table(3079);
  table.Insert(0, 0);
  table.Insert(119, 0);  // 17 x 7: bucket 0 under 17 and under 7, ahead of 0
  table.Insert(7, 0);    // bucket 7 under 17, bucket 0 under 7
  ASSERT_EQ(table.BucketCount(), 17u);
  EXPECT_EQ(KeysInOrder(table), (std::vector<uint32_t>{119, 0, 7}));
  table.Rehash(7);
  ASSERT_EQ(table.BucketCount(), 7u);
  EXPECT_EQ(table.AllocatedBuckets(), 3079u) << "the array was large enough";
  // The nodes are taken as 119, 0, 7 and each goes to the front of bucket 0, which gives 7, 0,
  // 119.
  EXPECT_EQ(KeysInOrder(table), (std::vector<uint32_t>{7, 0, 119}));

  HashMap<uint32_t, uint32_t> empty(3079);
  empty.Rehash(37);
  EXPECT_EQ(empty.BucketCount(), 37u) << "an empty map changes only its count";
  EXPECT_EQ(empty.Count(), 0u);
}

TEST(HashTableTest, IterationAndEraseVisitEveryNodeOnce) {
  HashMap<uint32_t, uint32_t> table;
  for (uint32_t key = 0; key < 100; ++key) table.Insert(key * 7919, key);
  std::vector<uint32_t> seen;
  for (auto it = table.Begin(); it != table.End();) {
    seen.push_back(it->value);
    // Erase already moves on to the next node, so the iterator is advanced by hand only when the
    // node is kept.
    it = it->value % 2 == 0 ? table.Erase(it) : ++it;
  }
  std::sort(seen.begin(), seen.end());
  ASSERT_EQ(seen.size(), 100u);
  for (uint32_t i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_EQ(table.Count(), 50u);
  for (uint32_t key = 0; key < 100; ++key) EXPECT_EQ(table.Contains(key * 7919), key % 2 == 1);
}

TEST(HashTableTest, SetsPointerKeysAndCustomKeysWork) {
  HashSet<uint32_t> set;
  EXPECT_TRUE(set.Insert(3).inserted);
  EXPECT_FALSE(set.Insert(3).inserted);
  EXPECT_EQ(set.Count(), 1u);
  static_assert(sizeof(HashSet<uint32_t>::Node) == sizeof(void*) * 2, "set nodes hold no value");

  int objects[3];
  HashMap<int*, int> byAddress;
  for (int i = 0; i < 3; ++i) byAddress.Insert(&objects[i], i);
  EXPECT_EQ(*byAddress.FindValue(&objects[2]), 2);

  struct PairKey {
    uint32_t instance;
    uint32_t event;
  };
  struct PairTraits {
    // The order of the fields counts: {1, 2} hashes to 33 and {2, 1} to 63. Equal still decides
    // between keys that share a bucket.
    static uint32_t Hash(const PairKey& key) { return key.instance * 31 + key.event; }
    static bool Equal(const PairKey& a, const PairKey& b) {
      return a.instance == b.instance && a.event == b.event;
    }
  };
  HashMap<PairKey, int, PairTraits> listeners;
  listeners.Insert({1, 2}, 12);
  listeners.Insert({2, 1}, 21);
  EXPECT_EQ(*listeners.FindValue({1, 2}), 12);
  EXPECT_EQ(*listeners.FindValue({2, 1}), 21);
  EXPECT_EQ(listeners.FindValue({1, 1}), nullptr);
}

TEST(HashTableTest, ValuesAreDestroyedWithTheirNodes) {
  {
    HashMap<uint32_t, Tracked> table;
    for (uint32_t key = 0; key < 50; ++key) table.Insert(key, Tracked(static_cast<int>(key)));
    EXPECT_EQ(Tracked::sLive, 50);
    table.Remove(3);
    table.Erase(table.Begin());
    // Remove and Erase took one node each from the 50. Begin stands on key 0 here, so key 40 is
    // still present.
    EXPECT_EQ(Tracked::sLive, 48);
    EXPECT_EQ(table.FindValue(40)->Value(), 40);
  }
  EXPECT_EQ(Tracked::sLive, 0);
  HashMap<uint32_t, Tracked> cleared;
  cleared.Insert(1, Tracked(1));
  cleared.Clear();
  // The table is still alive, so it is the clear, not the destructor, that destroyed the value.
  EXPECT_EQ(Tracked::sLive, 0);
}

TEST(HashTableTest, ReservedNodesAreReusedAndTheHeapServesBeyondThem) {
  using Map = HashMap<uint32_t, Tracked>;
  {
    Map table;
    table.ReserveNodes(3);
    for (uint32_t key = 1; key <= 3; ++key) table.Insert(key, Tracked(static_cast<int>(key)));
    // The three nodes lie in one block of three.
    std::vector<const Map::Node*> nodes = {table.Find(1), table.Find(2), table.Find(3)};
    std::sort(nodes.begin(), nodes.end());
    // With the addresses sorted, a distance of 2 from lowest to highest means the three nodes are
    // adjacent.
    EXPECT_EQ(nodes[2] - nodes[0], 2);
    // A freed node of the block is the next one taken; past the block the heap serves.
    const Map::Node* freed = table.Find(2);
    table.Remove(2);
    table.Insert(4, Tracked(4));
    // The same address shows that the new key took over the freed node.
    EXPECT_EQ(table.Find(4), freed);
    // Keys 1, 3 and 4 fill the block, so this node has to come from the heap.
    table.Insert(5, Tracked(5));
    EXPECT_NE(table.Find(5), nullptr);
    EXPECT_EQ(table.FindValue(5)->Value(), 5);
    EXPECT_EQ(Tracked::sLive, 4);
    table.Erase(table.Begin());
    table.Clear();
    EXPECT_EQ(Tracked::sLive, 0);
    // After a clear every node of the block is spare again.
    for (uint32_t key = 10; key < 13; ++key) table.Insert(key, Tracked(static_cast<int>(key)));
    for (uint32_t key = 10; key < 13; ++key) {
      // The saved addresses still mark the bounds of the block, since a clear keeps it allocated.
      EXPECT_TRUE(table.Find(key) >= nodes[0] && table.Find(key) <= nodes[2]) << key;
    }
  }
  EXPECT_EQ(Tracked::sLive, 0);
}

}  // namespace
