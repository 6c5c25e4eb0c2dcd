/*
 * Hands stored records to CheckStoredRecord and compares the verdict. The tests start from
 * MakeWholeRecord, a small record that passes, and the damage table applies one change to a fresh
 * one per case, so the verdict can be traced to that change. Most damage is written straight into
 * the stored bytes, past the functions that would keep the record consistent.
 */
#include "game/shell/save/SavedStateCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SavedState.h"

namespace {

using namespace zyn;

// A whole record: game information, an instance record, a unit list and a loaded unit's
// model positions.
std::unique_ptr<SavedState> MakeWholeRecord() {
  auto record = std::make_unique<SavedState>();
  record->Reset();
  // Allocated first on purpose: several damage cases reach the game information as the start of
  // entryArea.
  StoreSaveU16(record->Alloc(kSaveEntryGameInfo, kSaveGameInfoSize), kGameInfoVersion, kSaveGameInfoVersion);
  // 60 fixed bytes plus the 4 extra and 4 state bytes declared below. The parts must fit the
  // entry: 5 state bytes would need 69 of its 68.
  uint8_t* moved = record->Alloc(kSaveEntryMovedInstance, 60 + 8);
  StoreSaveU32(moved, 8, 4);   // extra bytes
  StoreSaveU32(moved, 12, 4);  // state bytes
  // A 16-byte head and two records of 136 bytes, 288 in all; a count of 3 would need 424.
  uint8_t* units = record->Alloc(kSaveEntryUnitList, 16 + 2 * 136);
  StoreSaveU32(units, 12, 2);
  // Also a 16-byte head, but with 16 bytes per model, 48 in all. It is the last entry, so taking 8
  // off the used bytes cuts into this one.
  uint8_t* loaded = record->Alloc(kSaveEntryLoadedUnit, 16 + 2 * 16);
  StoreSaveU32(loaded, 12, 2);
  return record;
}

// The size is only the length claimed to the checker; the pointer leads to the same full record
// whatever is passed.
SavedStateCheck Check(const SavedState& record, uint32_t size = kSavedStateStoredSize) {
  return CheckStoredRecord(reinterpret_cast<const uint8_t*>(&record.stored), size);
}

TEST(SavedStateCheckTest, AWholeRecordPasses) {
  auto record = MakeWholeRecord();
  EXPECT_EQ(Check(*record), SavedStateCheck::Ok);
  // Free also puts the entry on the free list. The table's unlisted case changes just the type
  // byte, and that is refused.
  record->Free(record->FindEntryOfType(kSaveEntryMovedInstance));  // a listed free entry is fine
  EXPECT_EQ(Check(*record), SavedStateCheck::Ok);
}

TEST(SavedStateCheckTest, EveryKindOfDamageIsNamed) {
  // The free list holds offsets from the start of the record, so this value points at the first
  // entry, the game information, which is in use.
  const uint32_t area = offsetof(SavedStateRecord, entryArea);
  // The huge model count is chosen for 32-bit overflow: 0x10000001 times 16 wraps to 16, and with
  // the head that makes 32, which would seem to fit the 48-byte entry. The loaded unit cut to 12
  // bytes ends just before its count at byte 12, so the length has to be tested before the count
  // is read.
  struct Case {
    const char* what;
    std::function<void(SavedState&)> damage;
    // One verdict can cover several faults: NoGameInfo is expected for a record with none and for
    // one with two, so exactly one entry is required.
    SavedStateCheck expected;
  } cases[] = {
      {"marker", [](SavedState& r) { r.stored.marker = 0; }, SavedStateCheck::NoMarker},
      {"used beyond area", [](SavedState& r) { r.stored.usedBytes = kSaveEntryAreaSize + 4; }, SavedStateCheck::BadUsedBytes},
      {"used unaligned", [](SavedState& r) { r.stored.usedBytes += 2; }, SavedStateCheck::BadUsedBytes},
      {"listeners", [](SavedState& r) { r.stored.listenerCount = 17; }, SavedStateCheck::BadBlockCount},
      {"pending", [](SavedState& r) { r.stored.pendingScriptCount = 257; }, SavedStateCheck::BadBlockCount},
      {"objectives", [](SavedState& r) { r.stored.objectiveCount = 33; }, SavedStateCheck::BadBlockCount},
      {"zero-length entry", [](SavedState& r) { StoreSaveU32(r.stored.entryArea, 0, kSaveEntryGameInfo); }, SavedStateCheck::BadEntry},
      {"entry past the end", [](SavedState& r) { r.stored.usedBytes -= 8; }, SavedStateCheck::BadEntry},
      {"type 12", [](SavedState& r) { r.FindEntryOfType(kSaveEntryUnitList)[0] = 12; }, SavedStateCheck::BadEntry},
      {"type 20", [](SavedState& r) { r.FindEntryOfType(kSaveEntryUnitList)[0] = 20; }, SavedStateCheck::BadEntry},
      {"unit count", [](SavedState& r) { StoreSaveU32(r.FindEntryOfType(kSaveEntryUnitList), 12, 3); }, SavedStateCheck::BadEntry},
      {"huge unit count", [](SavedState& r) { StoreSaveU32(r.FindEntryOfType(kSaveEntryUnitList), 12, 0xFFFFFFFF); }, SavedStateCheck::BadEntry},
      {"model count", [](SavedState& r) { StoreSaveU32(r.FindEntryOfType(kSaveEntryLoadedUnit), 12, 3); }, SavedStateCheck::BadEntry},
      {"huge model count", [](SavedState& r) { StoreSaveU32(r.FindEntryOfType(kSaveEntryLoadedUnit), 12, 0x10000001); }, SavedStateCheck::BadEntry},
      {"loaded unit without its head", [](SavedState& r) { StoreSaveU32(r.FindEntryOfType(kSaveEntryLoadedUnit), 0, MakeSaveEntryHeader(kSaveEntryLoadedUnit, 12)); }, SavedStateCheck::BadEntry},
      {"state length", [](SavedState& r) { StoreSaveU32(r.FindEntryOfType(kSaveEntryMovedInstance), 12, 5); }, SavedStateCheck::BadEntry},
      {"game info length", [](SavedState& r) { StoreSaveU32(r.stored.entryArea, 0, MakeSaveEntryHeader(7, 64)); }, SavedStateCheck::BadEntry},
      {"unlisted free entry", [](SavedState& r) { r.FindEntryOfType(kSaveEntryMovedInstance)[0] = kSaveEntryFree; }, SavedStateCheck::BadFreeList},
      {"free list into an entry", [area](SavedState& r) { r.stored.firstFree = area; }, SavedStateCheck::BadFreeList},
      {"free list outside", [](SavedState& r) { r.stored.firstFree = 0xFFFFFFF0; }, SavedStateCheck::BadFreeList},
      {"no game info", [](SavedState& r) { r.stored.entryArea[0] = kSaveEntryScriptVariables0; }, SavedStateCheck::NoGameInfo},
      {"two game infos", [](SavedState& r) { StoreSaveU16(r.Alloc(kSaveEntryGameInfo, kSaveGameInfoSize), kGameInfoVersion, kSaveGameInfoVersion); }, SavedStateCheck::NoGameInfo},
      {"version", [](SavedState& r) { StoreSaveU16(r.stored.entryArea, kGameInfoVersion, 3115); }, SavedStateCheck::WrongVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto record = MakeWholeRecord();
    c.damage(*record);
    EXPECT_EQ(Check(*record), c.expected);
  }
}

TEST(SavedStateCheckTest, OnlyTheStoredLengthIsAccepted) {
  auto record = MakeWholeRecord();
  // The record itself is whole, so the claimed length alone decides; a single missing byte is
  // enough to refuse it.
  EXPECT_EQ(Check(*record, kSavedStateStoredSize - 1), SavedStateCheck::WrongLength);
  EXPECT_EQ(Check(*record, 0), SavedStateCheck::WrongLength);
}

}  // namespace
