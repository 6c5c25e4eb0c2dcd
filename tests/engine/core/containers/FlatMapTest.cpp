/*
 * Checks the small flat containers and the search they build on: a map that keeps insertion order,
 * an array of pairs sorted by key, and the lower bound over plain words and over the table of hash
 * primes. Absent keys, duplicates and empty ranges are covered along with ordinary lookups.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/containers/HashPrimes.h"
#include "engine/core/containers/LowerBound.h"
#include "engine/core/containers/SortedPairArray.h"
#include "engine/core/containers/VectorMap.h"

namespace {

TEST(VectorMapTest, FindOrInsertAppendsOnlyAbsentKeys) {
  zyn::VectorMap<> map;
  map.FindOrInsert(7, 100) += 1;
  map.FindOrInsert(3, 50);
  // The key exists, so 999 is ignored and the stored value goes on from 101 to 102.
  map.FindOrInsert(7, 999) += 1;
  ASSERT_EQ(map.Pairs().Count(), 2u);
  EXPECT_EQ(map.Pairs()[0].key, 7u);
  EXPECT_EQ(map.Pairs()[0].value, 102u);
  EXPECT_EQ(*map.Find(3), 50u);
  EXPECT_EQ(map.Find(4), nullptr);
}

TEST(SortedPairArrayTest, LowerBoundGivesTheMatchOrTheInsertionPoint) {
  zyn::SortedPairArray<int32_t, uint32_t> pairs;
  EXPECT_EQ(pairs.LowerBound(5), 0u);
  for (int32_t key : {40, -7, 12, 0, 12, -300}) pairs.InsertUnique({key, static_cast<uint32_t>(key + 1000)});
  ASSERT_EQ(pairs.Count(), 5u);  // the second 12 was refused
  const int32_t sorted[] = {-300, -7, 0, 12, 40};
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(pairs[i].key, sorted[i]);

  struct Case {
    int32_t key;
    uint32_t expected;
  };
  // A missing key gives the index where it would go: -8 belongs before -7 at 1, and 41 past the
  // end at 5.
  const Case cases[] = {{-1000, 0}, {-300, 0}, {-8, 1}, {-7, 1}, {1, 3}, {12, 3}, {40, 4}, {41, 5}};
  for (const Case& c : cases) EXPECT_EQ(pairs.LowerBound(c.key), c.expected) << c.key;

  const auto refused = pairs.InsertUnique({0, 1});
  EXPECT_FALSE(refused.inserted);
  // A refused insertion reports where the existing key stands.
  EXPECT_EQ(refused.position, 2u);
  EXPECT_EQ(*pairs.Find(40), 1040u);
  // The end is exclusive: -7 and 0 go; -300, 12 and 40 stay.
  pairs.EraseRange(1, 3);
  EXPECT_EQ(pairs.Count(), 3u);
  EXPECT_EQ(pairs.Find(-7), nullptr);
}

TEST(SortedPairArrayTest, PointerKeysSortByAddress) {
  int objects[4];
  zyn::SortedPairArray<const int*, int> pairs;
  for (int i : {2, 0, 3, 1}) pairs.InsertUnique({&objects[i], i});
  // Addresses within one array rise with the index, so sorting by address restores the order 0 to
  // 3.
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(pairs[i].value, static_cast<int>(i));
}

TEST(LowerBoundTest, FindsTheFirstPrimeNotBelowAValue) {
  struct Case {
    uint32_t n;
    uint32_t expected;
  };
  const Case cases[] = {{0, 1},         {1, 1},         {2, 7},          {17, 17},
                        {18, 37},       {12289, 12289}, {12290, 24593},  {3221225473u, 3221225473u},
                        {0xFFFFFFFFu, 4294967291u}};
  // A value above the last prime in the table gives that last prime, so the result can be smaller
  // than the value asked for.
  for (const Case& c : cases) EXPECT_EQ(zyn::HashPrimeAtLeast(c.n), c.expected) << c.n;
  const uint32_t words[] = {2, 4, 4, 9};
  // Of the two equal words the first is found.
  EXPECT_EQ(zyn::LowerBound(words, words + 4, 4) - words, 1);
  EXPECT_EQ(zyn::LowerBound(words, words + 4, 10) - words, 4);
  EXPECT_EQ(zyn::LowerBound(words, words, 1) - words, 0);
}

}  // namespace
