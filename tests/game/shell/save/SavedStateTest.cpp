/*
 * Drives a saved-state record through allocation, freeing, compaction, eviction, the cut to the
 * capture mark and the removed-instance bits. The fixture gives each test a freshly reset record
 * and installs an index that logs what the record reports, so a test can compare the moves and
 * freed ids with its own sums. Entries lie end to end in one area, so expected offsets and used
 * bytes are running totals of rounded entry lengths.
 */
#include "game/shell/save/SavedState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/shell/save/SaveBytes.h"

namespace {

using namespace zyn;

// One reported move: entries in [begin, end), given by their offsets before the move, went down by
// delta bytes.
struct Move {
  uint32_t begin, end, delta;
  bool operator==(const Move&) const = default;
};

class RecordingIndex : public InstanceRecordIndex {
 public:
  std::vector<uint32_t> freed;
  std::vector<Move> moves;
  void OnInstanceRecordFreed(uint32_t id) override { freed.push_back(id); }
  void OnEntriesMoved(uint32_t begin, uint32_t end, uint32_t delta) override { moves.push_back({begin, end, delta}); }
};

class SavedStateTest : public testing::Test {
 protected:
  std::unique_ptr<SavedState> record = std::make_unique<SavedState>();
  RecordingIndex index;

  void SetUp() override {
    record->Reset();
    record->SetInstanceRecordIndex(&index);
  }

  // An entry whose body words are all `fill`, to see that moves keep the bytes.
  uint8_t* AllocFilled(uint32_t type, uint32_t bytes, uint32_t fill) {
    // The rounded length is read back from the entry, so padding added by Alloc is filled as well.
    // The fill starts at 4 to keep the head, which holds the type and length.
    uint8_t* entry = record->Alloc(type, bytes);
    for (uint32_t offset = 4; offset < GetSaveEntryBytes(entry); offset += 4) StoreSaveU32(entry, offset, fill);
    return entry;
  }

  // Types and fill words of the entries in order.
  std::vector<std::pair<uint32_t, uint32_t>> Entries() {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (uint8_t* e = record->NextEntry(nullptr); e != nullptr; e = record->NextEntry(e)) {
      // A free entry reports 0 in place of its fill, so expectations do not depend on what its
      // body holds.
      out.emplace_back(GetSaveEntryType(e), GetSaveEntryType(e) == kSaveEntryFree ? 0 : LoadSaveU32(e, 4));
    }
    return out;
  }
};

TEST_F(SavedStateTest, ResetGivesAnEmptyMarkedRecord) {
  EXPECT_EQ(record->stored.marker, kSavedStateMarker);
  EXPECT_EQ(record->stored.slotInfo.year, 1601);
  EXPECT_EQ(record->stored.slotInfo.month, 1);
  EXPECT_EQ(record->stored.slotInfo.day, 1);
  EXPECT_EQ(record->stored.usedBytes, 0u);
  // Zero can mean an empty free list because offsets count from the start of the record, and the
  // entry area begins further in.
  EXPECT_EQ(record->stored.firstFree, 0u);
  EXPECT_EQ(record->NextEntry(nullptr), nullptr);
}

TEST_F(SavedStateTest, EntriesAreLaidEndToEndWithRoundedLengths) {
  struct Case {
    // Lengths include the head, round up to a multiple of 4 and are at least 8: 13 becomes 16,
    // while 3 and 4 both become 8.
    uint32_t type, asked, expected;
  } cases[] = {{7, 31960, 31960}, {8, 13, 16}, {11, 3, 8}, {19, 4, 8}, {2, 16, 16}};
  uint32_t used = 0;
  for (const Case& c : cases) {
    uint8_t* entry = record->Alloc(c.type, c.asked);
    EXPECT_EQ(entry, record->stored.entryArea + used);
    EXPECT_EQ(GetSaveEntryType(entry), c.type);
    EXPECT_EQ(GetSaveEntryBytes(entry), c.expected);
    used += c.expected;
    EXPECT_EQ(record->stored.usedBytes, used);
  }
  EXPECT_EQ(record->FindEntryOfType(19), record->stored.entryArea + 31960 + 16 + 8);
  EXPECT_EQ(record->FindEntryOfType(12), nullptr);
}

TEST_F(SavedStateTest, FreeingNeighboursAndCompactingOnceMergesThemIntoOneMove) {
  AllocFilled(8, 16, 0xA);
  uint8_t* b = AllocFilled(9, 24, 0xB);
  uint8_t* c = AllocFilled(10, 8, 0xC);
  AllocFilled(11, 32, 0xD);
  record->Free(c);
  record->Free(b);  // joins the list ahead of c: address order
  EXPECT_EQ(record->stored.firstFree, record->OffsetOf(b));

  // The freed 24 and 8 bytes act as one hole of 32, so the last entry moves once, by 32. The hole
  // then reaches the end of the used area and is cut off: 80 - 32 = 48 bytes stay used.
  EXPECT_TRUE(record->CompactStep());
  const uint32_t dBegin = record->OffsetOf(b) + 32;
  EXPECT_EQ(index.moves, (std::vector<Move>{{dBegin, dBegin + 32, 32}}));
  EXPECT_EQ(Entries(), (std::vector<std::pair<uint32_t, uint32_t>>{{8, 0xA}, {11, 0xD}}));
  EXPECT_EQ(record->stored.usedBytes, 48u);
  EXPECT_EQ(record->stored.firstFree, 0u);
  // False means there is no free entry left to close, which is what ends a loop of steps.
  EXPECT_FALSE(record->CompactStep());
}

TEST_F(SavedStateTest, CompactionCarriesTheFreedLengthToTheNextFreeEntry) {
  AllocFilled(8, 8, 1);
  uint8_t* b = AllocFilled(9, 12, 2);
  AllocFilled(10, 16, 3);
  uint8_t* d = AllocFilled(11, 20, 4);
  AllocFilled(13, 8, 5);
  record->Free(d);
  record->Free(b);

  // The hole of 12 bytes moves up past the 16-byte entry and joins the free 20 bytes behind it,
  // giving one free entry of 32 at the old offset of b plus 16.
  EXPECT_TRUE(record->CompactStep());  // c moves down; d's free space now starts 12 lower
  const uint32_t movedFree = record->stored.firstFree;
  EXPECT_EQ(movedFree, record->OffsetOf(b) + 16);
  EXPECT_EQ(GetSaveEntryType(record->EntryAt(movedFree)), kSaveEntryFree);
  EXPECT_EQ(GetSaveEntryBytes(record->EntryAt(movedFree)), 32u);

  // Finishes the remaining step: the last entry moves down by 32, the second move in the log, and
  // 64 - 32 = 32 bytes stay used.
  record->Compact(0);
  EXPECT_EQ(Entries(), (std::vector<std::pair<uint32_t, uint32_t>>{{8, 1}, {10, 3}, {13, 5}}));
  EXPECT_EQ(record->stored.usedBytes, 32u);
  EXPECT_EQ(index.moves.size(), 2u);
}

// A request must be smaller than the free room to be placed at once; an equal one triggers
// compaction. FreeRoom counts the space behind the last entry and leaves out the 100-byte gap.
// With the gap closed the new entry starts at 2000, otherwise at 2100.
TEST_F(SavedStateTest, AnAllocationOfExactlyTheFreeRoomCompactsFirst) {
  struct Case {
    uint32_t shortBy;
    bool compacts;
  } cases[] = {{0, true}, {4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortBy);
    record->Reset();
    record->Alloc(8, 1000);
    uint8_t* gap = record->Alloc(9, 100);
    record->Alloc(10, 1000);
    record->Free(gap);
    const uint32_t room = record->FreeRoom();
    uint8_t* entry = record->Alloc(11, room - c.shortBy);
    EXPECT_EQ(record->stored.firstFree == 0, c.compacts);
    EXPECT_EQ(record->OffsetOf(entry), offsetof(SavedStateRecord, entryArea) + (c.compacts ? 2000u : 2100u));
  }
}

TEST_F(SavedStateTest, FullAreaEvictsEvictableInstanceRecordsFirstToLast) {
  // Instance records: type 4 evictable by its byte at 32, type 5 by its byte at 20.
  uint8_t* kept = record->Alloc(kSaveEntryMovedInstance, 64);
  // The instance id sits at offset 16 in both record types. The evictable byte of this entry is
  // not written, so the test relies on Alloc leaving it zero.
  StoreSaveU32(kept, 16, 100);
  uint8_t* first = record->Alloc(kSaveEntryPlacedInstance, 64);
  StoreSaveU32(first, 16, 101);
  first[20] = 1;
  uint8_t* second = record->Alloc(kSaveEntryMovedInstance, 64);
  StoreSaveU32(second, 16, 102);
  second[32] = 1;
  record->Alloc(8, record->FreeRoom() - 4);  // leaves 4 bytes

  record->Alloc(13, 60);  // one eviction gives 64 bytes: enough
  // The first entry is passed over because it is not evictable. Freeing 101 makes 4 + 64 = 68
  // bytes of room for the 60 asked, so eviction stops there and 102 stays although it is evictable
  // too.
  EXPECT_EQ(index.freed, (std::vector<uint32_t>{101}));
  EXPECT_EQ(LoadSaveU32(record->FindEntryOfType(kSaveEntryMovedInstance), 16), 100u);
  EXPECT_NE(record->FindEntryByKey(kSaveEntryMovedInstance, 16, 102), nullptr);
  EXPECT_EQ(record->FindEntryOfType(kSaveEntryPlacedInstance), nullptr);
}

TEST_F(SavedStateTest, CutToCaptureMarkDropsLaterEntriesAndTheirFreeSpace) {
  record->Alloc(7, 64);
  // The mark is a used-bytes count, so whatever is allocated from here on lies behind it.
  record->captureMark = record->stored.usedBytes;
  uint8_t* moved = record->Alloc(kSaveEntryMovedInstance, 60);
  StoreSaveU32(moved, 16, 55);
  record->Free(record->Alloc(kSaveEntryPlacedInstance, 40));
  // Forgets any report from the Free above, so the log holds just what the cut itself reports.
  index.freed.clear();
  record->CutToCaptureMark();
  EXPECT_EQ(record->stored.usedBytes, 64u);
  // The freed entry lay behind the mark; the list must not keep an offset beyond the used bytes.
  EXPECT_EQ(record->stored.firstFree, 0u);
  EXPECT_EQ(index.freed, (std::vector<uint32_t>{55}));
}

TEST_F(SavedStateTest, RemovedInstanceBitsCoverIdsUpToTheLimit) {
  // Ids 7 and 8 lie on either side of a byte boundary, and 65503 is the last id the set holds.
  const uint32_t ids[] = {0, 7, 8, 65503};
  for (uint32_t id : ids) {
    record->SetInstanceRemovedBit(id, true);
    EXPECT_TRUE(record->IsInstanceRemoved(id)) << id;
  }
  EXPECT_FALSE(record->IsInstanceRemoved(9));
  record->SetInstanceRemovedBit(65504, true);  // beyond the set: ignored, nothing overwritten
  EXPECT_FALSE(record->IsInstanceRemoved(65504));
  EXPECT_EQ(record->stored.firstFree, 0u);
  // Clearing 7 must leave its neighbour 8 set.
  record->SetInstanceRemovedBit(7, false);
  EXPECT_FALSE(record->IsInstanceRemoved(7));
  EXPECT_TRUE(record->IsInstanceRemoved(8));
  record->ClearRemovedBits();
  EXPECT_FALSE(record->IsInstanceRemoved(65503));
}

using SavedStateDeathTest = SavedStateTest;

// Each death statement runs in a child process, so a failed allocation leaves the parent's record
// as it was. The expected message is a regular expression, hence the escaped brackets.
TEST_F(SavedStateDeathTest, IllegalAllocationsAreFatal) {
  EXPECT_DEATH(record->Alloc(20, 16), "illegal save type 20");
  EXPECT_DEATH(record->Alloc(8, 0x4000000), "save 67108864 is too big! \\(type 8\\)");
  // Fills the area up to 8 bytes, with no gap to close and no instance record to evict. A request
  // for 8 then fails, since it would have to be smaller than the free room.
  record->Alloc(8, record->FreeRoom() - 8);
  EXPECT_DEATH(record->Alloc(9, 8), "ran out of saved memory. needed 8, free 8.\nincrease from 1310720");
}

}  // namespace
