/*
 * Turns the facts about one instance into a kind of save record and checks the bytes that result.
 * The classification test stops at the kind, while the write tests hand a kind and facts to
 * WriteInstanceRecord and read the entry back from the saved state by its intro id. The tests
 * start from a common baseline and change a few fields, so a differing result comes from those
 * fields. Field positions are checked as raw byte offsets, so a change in the record layout has to
 * be matched here.
 */
#include "game/shell/save/InstanceRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SavedStateCheck.h"
#include "tests/game/shell/save/SaveTestSupport.h"

namespace {

using namespace zyn;

// A placed instance still at its placement, with object data and nothing that saves it.
SaveInstanceFacts PlacedFacts() {
  SaveInstanceFacts facts;
  facts.hasObjectData = true;
  facts.introId = 500;
  facts.objectId = 77;
  // Equal unit ids mean the instance has not changed unit. The baseline classifies as
  // kInstanceNotSaved, so a case expecting another kind gets it from its own change.
  facts.placementUnitId = facts.currentUnitId = 3;
  facts.hasPlacementData = true;
  return facts;
}

// Several cases set two facts at once to fix which one wins. For example, 0x400000 beats 0x100000
// in the first definition word, and component flag 0x400 beats query98, although 0x100000 or
// query98 alone gives kInstancePlaced.
TEST(InstanceRecordsTest, ClassificationFollowsTheObjectAndComponentFlags) {
  struct Case {
    const char* what;
    std::function<void(SaveInstanceFacts&)> change;
    uint32_t expected;
  } cases[] = {
      {"nothing saves it", [](SaveInstanceFacts&) {}, kInstanceNotSaved},
      {"no object data", [](SaveInstanceFacts& f) { f.hasObjectData = false; f.query98 = true; }, kInstanceNotSaved},
      {"never saved", [](SaveInstanceFacts& f) { f.definitionFlags0 = 0x400000 | 0x100000; }, kInstanceNotSaved},
      {"component not saved", [](SaveInstanceFacts& f) { f.componentFlags = 0x400; f.query98 = true; }, kInstanceNotSaved},
      {"uber kind 2", [](SaveInstanceFacts& f) { f.uberMagic = 0xB00B; f.uberKind = 2; }, kInstancePlaced},
      {"uber kind 1", [](SaveInstanceFacts& f) { f.uberMagic = 0xB00B; f.uberKind = 1; }, kInstanceNotSaved},
      {"uber without magic", [](SaveInstanceFacts& f) { f.uberKind = 3; }, kInstanceNotSaved},
      {"second word 0x10", [](SaveInstanceFacts& f) { f.definitionFlags1 = 0x10; }, kInstancePlaced},
      {"second word 0x10, removed", [](SaveInstanceFacts& f) { f.definitionFlags1 = 0x10; f.removed = true; }, kInstanceNotSaved},
      {"second word 8", [](SaveInstanceFacts& f) { f.definitionFlags1 = 8; }, kInstancePlaced},
      {"first word 0x100000", [](SaveInstanceFacts& f) { f.definitionFlags0 = 0x100000; }, kInstancePlaced},
      {"spline idle", [](SaveInstanceFacts& f) { f.hasSpline = true; }, kInstanceSpline},
      {"spline running, query 98", [](SaveInstanceFacts& f) { f.hasSpline = f.splineFirstStateFlag = f.query98 = true; }, kInstancePlaced},
      {"query 98", [](SaveInstanceFacts& f) { f.query98 = true; }, kInstancePlaced},
      {"moved to another unit", [](SaveInstanceFacts& f) { f.query98 = true; f.currentUnitId = 4; }, kInstanceMoved},
      {"spawned", [](SaveInstanceFacts& f) { f.query98 = true; f.introId = 0x40000000; }, kInstanceMoved},
      {"no placement data", [](SaveInstanceFacts& f) { f.query98 = true; f.hasPlacementData = false; }, kInstanceMoved},
      {"kept for its spawner", [](SaveInstanceFacts& f) { f.componentFlags = 0x20000; f.introId = 0x40000000; }, kInstanceMoved},
      {"kept for its spawner, never saved", [](SaveInstanceFacts& f) { f.componentFlags = 0x20000; f.definitionFlags0 = 0x400000; }, kInstanceNotSaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh facts for each case, since a change left over from an earlier one could decide the
    // kind.
    SaveInstanceFacts facts = PlacedFacts();
    c.change(facts);
    EXPECT_EQ(ClassifyInstanceForSave(facts), c.expected);
  }
}

class InstanceRecordWriteTest : public testing::Test {
 protected:
  ::test::SaveFixture world;
  // The extra and state bytes differ in value and length, so a record that swapped the two blocks
  // would fail the comparisons.
  const uint8_t extra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const uint8_t state[4] = {9, 9, 9, 9};

  // The baseline for writing: the instance is 10 from its unit's origin and 5 from its placement
  // on the first axis, so it counts as moved, and the 1.5 makes it count as turned. The returned
  // facts point into this fixture's arrays and must not outlive it.
  SaveInstanceFacts Facts() {
    SaveInstanceFacts facts = PlacedFacts();
    facts.unitOrigin[0] = 100.0f;
    facts.position[0] = 110.0f;
    facts.placementPosition[0] = 105.0f;
    facts.rotation[2] = 1.5f;
    facts.hierarchyWord = 0xABCD;
    facts.componentFlags = kObjectComponentEvictable;
    facts.extra = extra;
    facts.extraBytes = sizeof(extra);
    facts.state = state;
    facts.stateBytes = sizeof(state);
    return facts;
  }
  // Copies the float out by bytes, so the offset needs no alignment and the entry is not read
  // through a float pointer.
  float F(const uint8_t* entry, uint32_t offset) {
    float value;
    memcpy(&value, entry + offset, 4);
    return value;
  }
};

TEST_F(InstanceRecordWriteTest, MovedRecordsKeepTheHeadThenExtraThenState) {
  SaveInstanceFacts facts = Facts();
  // The id is wider than 16 bits on purpose: 0x12345 & 0xFFFF = 0x2345, so the entry must hold the
  // cut value.
  facts.currentUnitId = 0x12345;
  WriteInstanceRecord(kInstanceMoved, facts);
  const uint8_t* entry = FindInstanceRecord(500);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(GetSaveEntryType(entry), kSaveEntryMovedInstance);
  // A head of 60 bytes, 8 of extra and 4 of state make 72, which puts the extra at 60 and the
  // state at 68.
  EXPECT_EQ(GetSaveEntryBytes(entry), 60u + 8 + 4);
  EXPECT_EQ(LoadSaveU32(entry, 4), 0x2345u) << "the current unit, a u16 value";
  EXPECT_EQ(LoadSaveU32(entry, 8), 8u);
  EXPECT_EQ(LoadSaveU32(entry, 12), 4u);
  EXPECT_EQ(LoadSaveU32(entry, 20), 77u);
  EXPECT_EQ(LoadSaveU32(entry, 24), 3u) << "the placement unit";
  EXPECT_EQ(LoadSaveU32(entry, 28), 0xABCDu);
  EXPECT_EQ(entry[32], 1);
  EXPECT_EQ(F(entry, 36), 10.0f);  // relative to the unit's origin
  EXPECT_EQ(F(entry, 56), 1.5f);
  EXPECT_EQ(memcmp(entry + 60, extra, 8), 0);
  EXPECT_EQ(memcmp(entry + 68, state, 4), 0);
}

// A placed record has a head of 32 bytes, then 12 for a changed position, 12 for a changed
// rotation, and the 8 extra and 4 state bytes. Moved and turned gives 68 bytes, turned only 56,
// unchanged 44.
TEST_F(InstanceRecordWriteTest, PlacedRecordsKeepOnlyWhatChanged) {
  struct Case {
    const char* what;
    std::function<void(SaveInstanceFacts&)> change;
    bool written;
    uint8_t hasPosition, hasRotation;
    uint32_t bytes;
  } cases[] = {
      {"moved and turned", [](SaveInstanceFacts&) {}, true, 1, 1, 32 + 24 + 12},
      {"turned only", [](SaveInstanceFacts& f) { f.position[0] = f.placementPosition[0]; }, true, 0, 1, 32 + 12 + 12},
      {"unchanged", [](SaveInstanceFacts& f) { f.position[0] = f.placementPosition[0]; f.rotation[2] = 0; }, true, 0, 0, 32 + 12},
      {"unchanged, always-saved object",
       [](SaveInstanceFacts& f) { f.position[0] = f.placementPosition[0]; f.rotation[2] = 0; f.definitionFlags0 = 0x100000; },
       false, 0, 0, 0},
      {"unchanged, always-saved, placement flag 8",
       [](SaveInstanceFacts& f) {
         // Position and rotation are put back to the placement as in the case before, so placement
         // flag 8 alone is what makes this record get written.
         f.position[0] = f.placementPosition[0];
         f.rotation[2] = 0;
         f.definitionFlags0 = 0x100000;
         f.placementFlags = 8;
       },
       true, 0, 0, 32 + 12},
      {"not to be written", [](SaveInstanceFacts& f) { f.instanceFlags = 0x8000; }, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share intro id 500, so a record left by the previous case would be found where
    // none is expected.
    ResetSavedState(false);
    SaveInstanceFacts facts = Facts();
    c.change(facts);
    WriteInstanceRecord(kInstancePlaced, facts);
    const uint8_t* entry = FindPlacedRecord(500);
    ASSERT_EQ(entry != nullptr, c.written);
    if (entry == nullptr) continue;
    EXPECT_EQ(GetSaveEntryBytes(entry), c.bytes);
    EXPECT_EQ(entry[20], 1);
    EXPECT_EQ(entry[28], c.hasPosition);
    EXPECT_EQ(entry[30], c.hasRotation);
    if (c.hasPosition) {
      // 110 - 100 = 10: the stored position is relative to the unit's origin. Relative to the
      // placement it would be 5.
      EXPECT_EQ(F(entry, 32), 10.0f);
    }
    // Measured from the end, because the optional position and rotation shift where the extra and
    // state begin.
    EXPECT_EQ(memcmp(entry + c.bytes - 12, extra, 8), 0);
    EXPECT_EQ(memcmp(entry + c.bytes - 4, state, 4), 0);
    HashMap<uint32_t, uint8_t*> index;
    BuildPlacedRecordIndex(index);
    ASSERT_NE(index.FindValue(500), nullptr);
    // The index must hold the entry itself, not a copy: both lookups give the same address.
    EXPECT_EQ(*index.FindValue(500), entry);
  }
}

TEST_F(InstanceRecordWriteTest, WholeStateAndSplineRecords) {
  SaveInstanceFacts facts = Facts();
  facts.componentFlags |= kObjectComponentSaveWhole;
  WriteInstanceRecord(kInstanceMoved, facts);  // the save-whole flag wins over the kind
  const uint8_t* whole = FindRecordOfKind3(500);
  ASSERT_NE(whole, nullptr);
  // This kind has a head of 20 bytes, followed by the same 8 extra and 4 state bytes.
  EXPECT_EQ(GetSaveEntryBytes(whole), 20u + 12);
  EXPECT_EQ(FindInstanceRecord(500), nullptr);

  facts.definitionFlags1 = 8;  // save-whole objects of this kind write nothing
  // A new id, because the whole-state record of 500 is still in the saved state and would be
  // found.
  facts.introId = 501;
  WriteInstanceRecord(kInstanceMoved, facts);
  EXPECT_EQ(FindRecordOfKind3(501), nullptr);

  SaveInstanceFacts spline = PlacedFacts();
  spline.hasSpline = true;
  spline.introId = 600;
  // Only slots 0 and 3 are set. The playback values are stored as 16-bit words from offset 12, so
  // slot 3 lies at 12 + 3 * 2 = 18 and ends the 20-byte entry.
  spline.splinePlayback[0] = 1;
  spline.splinePlayback[3] = 4;
  WriteInstanceRecord(kInstanceSpline, spline);
  EXPECT_EQ(FindPathRecord(600), nullptr);  // no current spline: nothing
  spline.splineHasCurrentSpline = true;
  WriteInstanceRecord(kInstanceSpline, spline);
  const uint8_t* path = FindPathRecord(600);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(GetSaveEntryBytes(path), 20u);
  EXPECT_EQ(LoadSaveU16(path, 12), 1);
  EXPECT_EQ(LoadSaveU16(path, 18), 4);

  // Every record written here passes the load checks.
  EXPECT_EQ(CheckStoredRecord(reinterpret_cast<const uint8_t*>(&GetActiveRecord()->stored), kSavedStateStoredSize),
            SavedStateCheck::Ok);
}

}  // namespace
