/*
 * Packs terrain batches into sort keys, sorts draw entries by them and checks the runs that the
 * main and shadow builders cut from the sorted array. A run names a stretch of entries by `first`
 * and `count`, so the expected indices refer to the order after the sort, not to the order in
 * which a test lists its entries. The main builder also takes a table of sort positions, which the
 * fixture supplies, while the shadow builder decides from masks and keys alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/dx11/terrain/TerrainBlockLayout.h"
#include "engine/render/dx11/terrain/TerrainDrawEntries.h"
#include "engine/render/terrain/RadixSortDrawRecords.h"

namespace zyn {
namespace {

// The expected words spell out the bit layout. In the main key the first argument starts at bit 9,
// the second at bit 20, the third at bit 0, and the flag is bit 19. The sixth row checks that
// oversized fields are cut and don't spill into their neighbours: 0x7FF keeps 0x3FF, 0x41 keeps 1
// and 0x13 keeps 3.
TEST(TerrainDrawEntriesTest, KeysPlaceTheirFieldsWhereTheArraysSortThem) {
  struct Case {
    uint32_t key;
    uint32_t expected;
  };
  const Case cases[] = {
      {MainTerrainKey(3, 0, 5, false), (3u << 9) | 5u},
      {MainTerrainKey(3, 2, 5, true), (3u << 9) | (2u << 20) | 5u | 0x80000u},
      {FadeTerrainKey(2, 9, false), (2u << 20) | 9u},
      {FadeTerrainKey(1, 9, true), (1u << 20) | 0x80000u | 9u},
      {ShadowLightTerrainKey(0x3FF, 5, 0x3, 7), 0x3FFu | (5u << 10) | (3u << 16) | (7u << 20)},
      {ShadowLightTerrainKey(0x7FF, 0x41, 0x13, 1), 0x3FFu | (1u << 10) | (3u << 16) | (1u << 20)},
      {ShadowViewTerrainKey(4, 3), 4u | (3u << 10)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

class TerrainRunsTest : public ::testing::Test {
 protected:
  /// Batches of groups 0..3; groups 0 and 1 share sort position 4, group 2 has 5, group 3 has 4.
  TerrainBatch batches_[4] = {{0, 3, 0, 0, 0, 0, 0, 0}, {1, 3, 0, 0, 0, 0, 0, 0},
                               {2, 3, 0, 0, 0, 0, 0, 0}, {3, 3, 0, 0, 0, 0, 0, 0}};
  uint16_t positions_[4] = {4, 4, 5, 4};

  std::vector<TerrainDrawRun> Runs(std::vector<TerrainDrawEntry> entries) {
    const auto count = static_cast<uint32_t>(entries.size());
    // `count` was taken before this push, so the blank entry lies one past the counted ones and
    // stays out of the sort.
    entries.push_back({});
    std::vector<TerrainDrawEntry> scratch(count);
    RadixSortDrawRecords(entries.data(), count, scratch.data());
    // One entry can end up in a run of its own and in a batched run, hence two slots per entry;
    // the builder's return value then trims the vector.
    std::vector<TerrainDrawRun> runs(2 * count + 1);
    runs.resize(BuildMainTerrainRuns(entries.data(), count, positions_, runs.data(), static_cast<uint32_t>(runs.size())));
    return runs;
  }
};

// Sorting brings both entries of batch 0 together although their keys differ at bit 20, so batch 1
// starts at index 2. Mask bit 0x2 yields a run per batch, while 0x1 and 0x40 are gathered over the
// stretch: 0x1 | 0x40 gives the 0x41 of the batched run.
TEST_F(TerrainRunsTest, EqualLowKeysShareARunAndTheBatchedPassesJoinAcrossOneSortPosition) {
  const std::vector<TerrainDrawRun> runs = Runs({
      {&batches_[0], nullptr, 0x2 | 0x1, MainTerrainKey(0, 0, 0, false)},
      {&batches_[1], nullptr, 0x2 | 0x40, MainTerrainKey(1, 0, 0, false)},
      {&batches_[0], nullptr, 0x2, MainTerrainKey(0, 1, 0, false)},  // another node, same run
      {&batches_[2], nullptr, 0x1, MainTerrainKey(2, 0, 0, false)},  // position 5: a stretch of its own
  });
  ASSERT_EQ(runs.size(), 4u);
  // Batch 0 (two entries), batch 1, the batched run over both, then batch 2's batched run
  // (it has no pass of its own).
  EXPECT_EQ(runs[0].first, 0u);
  EXPECT_EQ(runs[0].count, 2u);
  EXPECT_EQ(runs[0].passMask, 0x2u);
  EXPECT_FALSE(runs[0].batched);
  EXPECT_EQ(runs[1].first, 2u);
  EXPECT_EQ(runs[1].passMask, 0x2u);
  EXPECT_TRUE(runs[2].batched);
  EXPECT_EQ(runs[2].first, 0u);
  EXPECT_EQ(runs[2].count, 3u);
  EXPECT_EQ(runs[2].passMask, 0x41u);
  const TerrainDrawRun& last = runs[3];
  EXPECT_TRUE(last.batched);
  EXPECT_EQ(last.first, 3u);
  EXPECT_EQ(last.count, 1u);
  EXPECT_EQ(last.passMask, 0x1u);
}

// Groups 0 and 3 share sort position 4 and the mask 0x1, so the flag in the key is what keeps them
// from joining.
TEST_F(TerrainRunsTest, TheMirroredBitSplitsAStretchAndMarksItsRunsImmediate) {
  const std::vector<TerrainDrawRun> runs = Runs({
      {&batches_[0], nullptr, 0x1, MainTerrainKey(0, 0, 0, false)},
      {&batches_[3], nullptr, 0x1, MainTerrainKey(3, 0, 0, true)},
  });
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[0].immediate);
  EXPECT_TRUE(runs[1].immediate);
  EXPECT_EQ(runs[1].first, 1u);
}

// The first two entries join because they differ in the low ten bits alone. The third has the same
// upper key but mask 0x180 instead of 0x80, and the fourth has that mask but 2 in the second
// field, so each starts a run: 2 + 1 + 1 entries.
TEST_F(TerrainRunsTest, ShadowRunsNeedEqualMasksAndEqualKeysAboveTheBatch) {
  std::vector<TerrainDrawEntry> entries = {
      {&batches_[0], nullptr, 0x80, ShadowLightTerrainKey(0, 1, 1, 0)},
      {&batches_[1], nullptr, 0x80, ShadowLightTerrainKey(1, 1, 1, 0)},
      {&batches_[2], nullptr, 0x180, ShadowLightTerrainKey(2, 1, 1, 0)},
      {&batches_[3], nullptr, 0x180, ShadowLightTerrainKey(3, 2, 1, 0)},
  };
  entries.push_back({});
  std::vector<TerrainDrawEntry> scratch(4);
  RadixSortDrawRecords(entries.data(), 4, scratch.data());
  TerrainDrawRun runs[4];
  ASSERT_EQ(BuildShadowTerrainRuns(entries.data(), 4, runs, 4), 3u);
  EXPECT_EQ(runs[0].count, 2u);
  EXPECT_EQ(runs[1].count, 1u);
  EXPECT_EQ(runs[2].first, 3u);
}

}  // namespace
}  // namespace zyn
