#include "game/shell/save/CheckpointSummary.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zyn;

// A checkpoint's count is of its entries by type and their bytes, headers included; the
// free space a freed entry leaves is no entry.
TEST(CheckpointSummaryTest, CountsEntriesByTypeAndTheirBytesButNoFreeSpace) {
  std::unique_ptr<SavedState> record = std::make_unique<SavedState>();
  record->Reset();
  EXPECT_EQ(CountCheckpointEntries(*record).entries, 0u);

  const struct {
    uint32_t type;
    uint32_t bytes;
  } entries[] = {
      {kSaveEntryGameInfo, 400}, {kSaveEntryInstanceState, 50}, {kSaveEntryInstanceState, 60},
      {kSaveEntryPlacedInstance, 32}, {kSaveEntryMovedInstance, 64}, {kSaveEntryUnitList, 20},
  };
  for (const auto& e : entries) record->Alloc(e.type, e.bytes);
  record->Free(record->Alloc(kSaveEntryMovedInstance, 100));  // freed at the end: free space

  const CheckpointCounts counts = CountCheckpointEntries(*record);
  EXPECT_EQ(counts.entries, 6u);
  EXPECT_EQ(counts.bytes, 400u + 52u + 60u + 32u + 64u + 20u);  // each rounded up to whole words
  EXPECT_EQ(counts.byType[kSaveEntryInstanceState], 2u);
  EXPECT_EQ(counts.byType[kSaveEntryMovedInstance], 1u);
  EXPECT_EQ(counts.byType[kSaveEntryPlacedInstance], 1u);
  EXPECT_EQ(counts.byType[kSaveEntryFree], 0u);
}

}  // namespace
