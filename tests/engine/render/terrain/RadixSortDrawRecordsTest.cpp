#include "engine/render/terrain/RadixSortDrawRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace zyn {
namespace {

// The pass mask carries each record's first place, so the order shows stability.
std::vector<TerrainDrawEntry> RandomRecords(uint32_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<TerrainDrawEntry> records(count + 1);
  for (uint32_t i = 0; i < count; ++i) {
    // Few distinct low keys, so stability is tested; high bits that the sort must ignore.
    const uint32_t key = (random() % 37u) * 0x2F1Du + (random() << 20);
    records[i] = {nullptr, nullptr, i, key};
  }
  return records;
}

TEST(RadixSortDrawRecordsTest, BothDigitWidthsSortStablyByTheLowTwentyBitsAndEndWithTheSentinel) {
  for (const uint32_t count : {0u, 1u, 2u, 239u, 240u, 241u, 5000u, 65536u}) {
    std::vector<TerrainDrawEntry> records = RandomRecords(count, count + 7);
    std::vector<TerrainDrawEntry> expected(records.begin(), records.begin() + count);
    std::stable_sort(expected.begin(), expected.end(), [](const TerrainDrawEntry& a, const TerrainDrawEntry& b) {
      return (a.key & kTerrainSortMask) < (b.key & kTerrainSortMask);
    });
    std::vector<TerrainDrawEntry> scratch(count);
    RadixSortDrawRecords(records.data(), count, scratch.data());
    for (uint32_t i = 0; i < count; ++i) {
      ASSERT_EQ(records[i].passMask, expected[i].passMask) << count << " records, place " << i;
      ASSERT_EQ(records[i].key, expected[i].key) << count << " records, place " << i;
    }
    EXPECT_EQ(records[count].key, kTerrainSentinelKey) << count;
  }
}

TEST(RadixSortDrawRecordsTest, The240And241RecordSortsAgreeOnTheSameRecords) {
  std::vector<TerrainDrawEntry> records = RandomRecords(241, 3);
  std::vector<TerrainDrawEntry> small(records.begin(), records.begin() + 240);
  small.push_back({});
  std::vector<TerrainDrawEntry> scratch(241);
  RadixSortDrawRecords(small.data(), 240, scratch.data());
  // The 241st record gets the largest low key, so it sorts last.
  records[240].key = kTerrainSortMask;
  RadixSortDrawRecords(records.data(), 241, scratch.data());
  for (uint32_t i = 0; i < 240; ++i) ASSERT_EQ(records[i].passMask, small[i].passMask) << i;
  EXPECT_EQ(records[240].passMask, 240u);
}

TEST(RadixSortDrawRecordsTest, ALoneRecordKeepsItsKeyAndTheScratchIsNotTouched) {
  // A lone record with a key whose high bits are set, and a scratch that must stay as it is.
  TerrainDrawEntry records[2] = {{nullptr, nullptr, 7, 0xABC12345u}, {}};
  TerrainDrawEntry scratch = {nullptr, nullptr, 99, 99};
  RadixSortDrawRecords(records, 1, &scratch);
  EXPECT_EQ(records[0].key, 0xABC12345u);
  EXPECT_EQ(records[0].passMask, 7u);
  EXPECT_EQ(records[1].key, kTerrainSentinelKey);
  EXPECT_EQ(scratch.passMask, 99u);
  // No record at all: only the sentinel, and no scratch is needed.
  TerrainDrawEntry none = {nullptr, nullptr, 5, 5};
  RadixSortDrawRecords(&none, 0, nullptr);
  EXPECT_EQ(none.key, kTerrainSentinelKey);
}

}  // namespace
}  // namespace zyn
