// Persistent variables in the saved game: a checkpoint writes entries 8-10, a restore brings
// the values back without watchers, and sticky snapshots are replayed after it.

#include <gtest/gtest.h>

#include "engine/core/symbols/Symbol.h"
#include "engine/script/variables/PersistentVariableRef.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"
#include "game/shell/scripts/PersistentVariableSaves.h"
#include "tests/game/shell/save/SaveTestSupport.h"

namespace zyn {
namespace {

// The fixture registers one owner object for all three entry types, and clears all three again
// when it goes.
constexpr uint32_t kVariableEntries[] = {kSaveEntryScriptVariables0, kSaveEntryScriptVariables1,
                                         kSaveEntryScriptVariables2};

// The game's replay of pending script entries.
class ReplayingServices final : public ::test::FakeSaveServices {
 public:
  void ReplayPendingScriptEntry(const uint8_t* entry) override { ReplayPersistentSnapshot(entry); }
};

class PersistentVariableSavesTest : public testing::Test {
 protected:
  PersistentVariableSavesTest() {
    for (uint32_t type : kVariableEntries) RegisterSaveEntryOwner(type, &PersistentVariableSaveOwner());
    Symbol::FromName(name_, "saved_variable", true);
  }
  // This body runs before any member is destroyed, so the registrations and the store go while the
  // fixture and both scoped services are still in place.
  ~PersistentVariableSavesTest() override {
    for (uint32_t type : kVariableEntries) RegisterSaveEntryOwner(type, nullptr);
    DestroyPersistentVariableStore();
  }

  ::test::SaveFixture fixture;
  ReplayingServices services;
  ScopedService<SaveServices> useServices{SaveServicesSlot(), services};
  ScopedService<PersistentSnapshotList> useSnapshots{PersistentSnapshotListSlot(), PendingScriptSnapshotList()};
  Symbol name_;
};

TEST_F(PersistentVariableSavesTest, ACheckpointKeepsTheValuesAndARestoreBringsThemBack) {
  PersistentVariableStore& store = GetPersistentVariableStore();
  const PersistentVariableKey key = PersistentVariableKey::Global(name_.Id());
  store.Set(PersistentTable::kInt, key, 12);
  store.Set(PersistentTable::kBool, key, 1);
  TakeCheckpoint(false);
  for (uint32_t type : kVariableEntries) EXPECT_NE(GetSavedRecord()->FindEntryOfType(type), nullptr) << type;
  // The value changes to 99 after the checkpoint, so the 12 read below can only have come from the
  // saved record.
  store.Reset();
  store.Set(PersistentTable::kInt, key, 99);
  ASSERT_TRUE(RestoreSavedState(false, false));
  EXPECT_EQ(store.GetInt(key), 12);
  EXPECT_TRUE(store.GetBool(key));
  // The float table was never written, so a count of zero shows that the restore adds no entries
  // of its own.
  EXPECT_EQ(store.Count(PersistentTable::kFloat), 0u);
}

TEST_F(PersistentVariableSavesTest, SnapshotsAreReplayedAfterARestoreOfALevelSave) {
  PersistentVariableRef counter;
  counter.ConstructDefault();
  counter.Bind(PersistentTable::kInt, name_.Id(), PersistentVariableKey::kGlobal, 0, 4);
  // The snapshot holds 4, the bound value at this point. The later Set to 8 must lose to it when
  // the restore replays the snapshot.
  counter.CaptureSnapshot(PersistentTable::kInt);
  counter.Set(PersistentTable::kInt, 8);
  // This test takes no checkpoint, so it marks the saved record as holding level data by hand.
  GetSavedRecord()->stored.levelDataValid = 1;
  ASSERT_TRUE(RestoreSavedState(false, false));
  EXPECT_EQ(counter.Get(PersistentTable::kInt), 4u) << "the snapshot's value";
  // The replay consumes the pending entries, so none is left to run a second time.
  EXPECT_EQ(GetWorkingRecord()->stored.pendingScriptCount, 0u);
  counter.Destroy();
}

}  // namespace
}  // namespace zyn
