/*
 * Exercises the saved state, which lives in a working record and a saved record: checkpoints carry
 * data to the saved one and restores bring it back. The tests also cover game information,
 * listener counters, deferred callbacks and the unit entries. The fixture starts the save system
 * and then puts WorldServices in the services slot, so a test can set what the save code is told
 * and read what it hands out. Many tests write straight into a record to prepare a state before
 * the call.
 */
#include "game/shell/save/SaveSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/variables/GameValues.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SaveRequests.h"
#include "tests/game/shell/save/SaveTestSupport.h"

namespace {

using namespace zyn;

// Instances of a fake instance system: a slot, a serial and an intro id each.
struct FakeInstance {
  // The two flags act separately: a lookup by intro id needs alive and born, while resolving a
  // handle needs alive and a matching serial. An owner can thus be resolved without being born.
  uint32_t slot, serial, introId;
  bool alive = true;
  bool born = false;
};

struct Call {
  uint32_t owner, born;
  uintptr_t user;
  bool operator==(const Call&) const = default;
};

class WorldServices : public ::test::FakeSaveServices {
 public:
  std::vector<FakeInstance> instances;
  std::vector<Call> calls;
  std::vector<std::pair<uint32_t, int32_t>> statistics;  // (listener, value)
  std::vector<uint32_t> instanceIds;                     // written as type 4 records at a capture
  const char* startName = "";
  std::string appliedStartName;

  // The pointer serves as a token: no Instance object stands behind it, and AsFake must turn it
  // back before a field is read.
  static Instance* AsInstance(FakeInstance* fake) { return reinterpret_cast<Instance*>(fake); }
  static FakeInstance* AsFake(Instance* instance) { return reinterpret_cast<FakeInstance*>(instance); }

  Instance* FindInstanceByIntroID(uint32_t id) override {
    for (FakeInstance& fake : instances) {
      if (fake.introId == id && fake.alive && fake.born) return AsInstance(&fake);
    }
    return nullptr;
  }
  uint32_t GetInstanceIntroID(Instance* instance) override { return AsFake(instance)->introId; }
  SaveInstanceHandle GetInstanceHandle(Instance* instance) override {
    return {AsFake(instance)->slot, AsFake(instance)->serial};
  }
  Instance* ResolveInstanceHandle(SaveInstanceHandle handle) override {
    for (FakeInstance& fake : instances) {
      // Slot and serial must both match, so a handle taken before its slot was reused resolves to
      // null.
      if (fake.slot == handle.slotIndex && fake.serial == handle.uniqueId && fake.alive) return AsInstance(&fake);
    }
    return nullptr;
  }
  void WriteAllInstanceRecords(SavedState& record) override {
    // The id goes to byte 16, the offset the tests pass to FindEntryByKey when they look for these
    // records. 60 bytes is the entry without any extra data behind it.
    for (uint32_t id : instanceIds) StoreSaveU32(record.Alloc(kSaveEntryMovedInstance, 60), 16, id);
  }
  void AddToStatistic(uint32_t, uint32_t listenerId, int32_t value) override {
    statistics.emplace_back(listenerId, value);
  }
  const char* GetStartName() override { return startName; }
  void SetStartName(const char* name) override { appliedStartName = name; }
};

// RecordCall is a plain function that receives only the two instances and a number, so it finds
// the running test's call list through this pointer. It is set just between SetUp and TearDown.
WorldServices* gWorld = nullptr;

void RecordCall(Instance* owner, Instance* born, uintptr_t user) {
  gWorld->calls.push_back({WorldServices::AsFake(owner)->introId, WorldServices::AsFake(born)->introId, user});
}

class SaveSystemTest : public testing::Test {
 protected:
  ::test::SaveFixture fixture;
  // Member order matters. The fixture is built first and installs its own fake services, then
  // useWorld puts world in their place. Destruction runs backwards, so world leaves the slot
  // before the fixture shuts the save system down.
  WorldServices world;
  ScopedService<SaveServices> useWorld{SaveServicesSlot(), world};

  void SetUp() override { gWorld = &world; }
  void TearDown() override { gWorld = nullptr; }
};

TEST_F(SaveSystemTest, ResetStartsANewGameInformationInBothRecords) {
  // Set before the reset, because the reset is what copies the start name into the spawn record.
  world.startName = "camp_gate";
  ResetSavedState(false);
  for (SavedState* record : {GetWorkingRecord(), GetSavedRecord()}) {
    const uint8_t* info = record->FindEntryOfType(kSaveEntryGameInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(GetSaveEntryBytes(info), kSaveGameInfoSize);
    EXPECT_EQ(LoadSaveU16(info, kGameInfoVersion), kSaveGameInfoVersion);
    float scale;
    // Copied out with memcpy because the entry is raw bytes; reading it through a float pointer
    // would break the aliasing rules.
    memcpy(&scale, info + kGameInfoScale, sizeof(scale));
    EXPECT_EQ(scale, 2.0f);
    EXPECT_STREQ(reinterpret_cast<const char*>(info + kGameInfoSpawnRecord), "camp_gate");
    EXPECT_EQ(record->stored.marker, kSavedStateMarker);
  }
  EXPECT_EQ(GetActiveRecord(), GetWorkingRecord());
}

TEST_F(SaveSystemTest, ACheckpointKeepsInstanceRecordsInTheWorkingRecordOnlyWhenAsked) {
  world.instanceIds = {11, 12};
  struct Case {
    bool keep;
    bool inWorking;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    // Starts each case afresh, as records kept by the first case could otherwise still be found in
    // the second.
    ResetSavedState(false);
    TakeCheckpoint(c.keep);
    EXPECT_EQ(FindInstanceRecord(12) != nullptr, c.inWorking);
    // The saved record gets the instance records in both cases; the argument decides only whether
    // the working record holds on to them.
    EXPECT_NE(GetSavedRecord()->FindEntryByKey(kSaveEntryMovedInstance, 16, 11), nullptr);
    EXPECT_NE(GetSavedRecord()->FindEntryByKey(kSaveEntryMovedInstance, 16, 12), nullptr);
    // A plain checkpoint carries no level data. The restore test below sets this flag by hand to
    // stand for a level save.
    EXPECT_EQ(GetSavedRecord()->stored.levelDataValid, 0);
  }
}

TEST_F(SaveSystemTest, TheDeferredCheckpointNameGoesIntoTheNextCheckpointOnly) {
  SetDeferredCheckpointName(7, 9, "bridge");
  TakeCheckpoint(false);
  const uint8_t* info = GetSavedRecord()->FindEntryOfType(kSaveEntryGameInfo);
  EXPECT_STREQ(reinterpret_cast<const char*>(info + kGameInfoSpawnRecord), "bridge");
  EXPECT_EQ(LoadSaveU32(info, kGameInfoCheckpointValueB), 9u);
  EXPECT_EQ(LoadSaveU32(info, kGameInfoCheckpointValueA), 7u);
  uint8_t* working = GetWorkingRecord()->FindEntryOfType(kSaveEntryGameInfo);
  // Value A is wiped in the working record before the second checkpoint. If the deferred name were
  // still pending, 7 would be written again; reading 0 shows that the first checkpoint used it up.
  StoreSaveU32(working, kGameInfoCheckpointValueA, 0);
  TakeCheckpoint(false);
  EXPECT_EQ(LoadSaveU32(GetSavedRecord()->FindEntryOfType(kSaveEntryGameInfo), kGameInfoCheckpointValueA), 0u);
}

TEST_F(SaveSystemTest, RestoreAppliesCountersOfALevelSaveOnce) {
  AddToSavedCounter(5, 1);
  AddToSavedCounter(6, 1);
  AddListenerValue(30, 2);
  AddListenerValue(31, 4);
  AddListenerValue(30, 3);
  EXPECT_TRUE(IsGameSaveRequested());  // each change asks for a save of the checkpoint
  ClearSaveRequests();
  // Marks the saved record as a level save, the case in which the restore hands the counters to
  // the statistics.
  GetSavedRecord()->stored.levelDataValid = 1;

  EXPECT_TRUE(RestoreSavedState(false, false));
  // The amounts 5 and 6 arrive as one sum, 11, under listener 0. Listener 30 was added to twice
  // and arrives once with 2 + 3 = 5, ahead of 31 because it was seen first.
  EXPECT_EQ(world.statistics, (std::vector<std::pair<uint32_t, int32_t>>{{0, 11}, {30, 5}, {31, 4}}));
  // The working record ends with empty counters, so amounts already handed over are not kept there
  // to be counted again.
  EXPECT_EQ(GetWorkingRecord()->stored.savedCounter, 0u);
  EXPECT_EQ(GetWorkingRecord()->stored.listenerCount, 0u);
}

TEST_F(SaveSystemTest, ListenerPairsAndPendingEntriesAreBounded) {
  // One id more than fits. The last place still holds id kMaxSavedListeners afterwards, so the
  // extra listener is dropped and replaces none.
  for (uint32_t id = 1; id <= kMaxSavedListeners + 1; ++id) AddListenerValue(id, 1);
  EXPECT_EQ(GetSavedRecord()->stored.listenerCount, kMaxSavedListeners);
  EXPECT_EQ(GetSavedRecord()->stored.listeners[kMaxSavedListeners - 1].listenerId, kMaxSavedListeners);
  for (uint32_t i = 0; i < kMaxPendingScriptEntries; ++i) ASSERT_NE(AllocPendingScriptEntry(), nullptr);
  // A full list answers null and leaves the count alone, so callers have to test the pointer.
  EXPECT_EQ(AllocPendingScriptEntry(), nullptr);
  EXPECT_EQ(GetSavedRecord()->stored.pendingScriptCount, kMaxPendingScriptEntries);
}

TEST_F(SaveSystemTest, ARecordWithoutTheMarkerReplacesNothing) {
  TakeCheckpoint(false);
  const uint32_t used = GetWorkingRecord()->stored.usedBytes;
  // Both fields are damaged on purpose: if the restore copied first and looked at the marker
  // later, the working record would show 0 used bytes.
  GetSavedRecord()->stored.marker = 0;
  GetSavedRecord()->stored.usedBytes = 0;
  EXPECT_FALSE(RestoreSavedState(true, false));
  EXPECT_EQ(GetWorkingRecord()->stored.usedBytes, used);
  EXPECT_EQ(GetWorkingRecord()->stored.marker, kSavedStateMarker);
}

TEST_F(SaveSystemTest, AGameInformationOfAnotherVersionResetsTheSavedState) {
  TakeCheckpoint(false);
  // The extra entry is a witness. It disappears only if the whole state is reset; rewriting just
  // the version would leave it in place.
  GetWorkingRecord()->Alloc(kSaveEntryBaseCamps, 32);
  StoreSaveU16(GetWorkingRecord()->FindEntryOfType(kSaveEntryGameInfo), kGameInfoVersion, 3000);
  ApplyGameInfo(false);
  EXPECT_EQ(GetWorkingRecord()->FindEntryOfType(kSaveEntryBaseCamps), nullptr);
  EXPECT_EQ(LoadSaveU16(GetWorkingRecord()->FindEntryOfType(kSaveEntryGameInfo), kGameInfoVersion),
            kSaveGameInfoVersion);
}

TEST_F(SaveSystemTest, ALoadSetsThePlayClockAndTheStartName) {
  uint8_t* info = GetWorkingRecord()->FindEntryOfType(kSaveEntryGameInfo);
  StoreSaveU32(info, kGameInfoPlayTime, 90);
  // Six bytes, so that the terminator is copied along with the five letters.
  memcpy(info + kGameInfoSpawnRecord, "ridge", 6);
  ApplyGameInfo(true);
  EXPECT_EQ(world.playClock, 90000000u);
  EXPECT_EQ(world.appliedStartName, "ridge");
  // The clock runs in microseconds and the record holds whole seconds: 90 became 90,000,000 above,
  // and 125,500,000 is stored as 125, the half second being cut off.
  world.playClock = 125500000;
  StorePlayTime();
  EXPECT_EQ(LoadSaveU32(info, kGameInfoPlayTime), 125u);
  EXPECT_EQ(GetGameValue(kGameValuePlayTime), 125.0f) << "scripts read the play time as a game value";
}

TEST_F(SaveSystemTest, DeferredCallbacksRunWhenTheirInstanceIsBorn) {
  // Raw pointers to the elements are taken below, and a push_back that had to reallocate would
  // leave them dangling.
  world.instances.reserve(kMaxDeferredInstanceCallbacks + 8);
  world.instances.push_back({1, 1, 100});  // owner A
  world.instances.push_back({2, 1, 200});  // owner B
  world.instances.push_back({3, 1, 300});  // awaited
  world.instances[0].born = world.instances[1].born = true;
  Instance* a = WorldServices::AsInstance(&world.instances[0]);
  Instance* b = WorldServices::AsInstance(&world.instances[1]);
  Instance* awaited = WorldServices::AsInstance(&world.instances[2]);

  RunWhenInstanceExists(a, 200, RecordCall, 1);  // exists: called at once
  EXPECT_EQ(world.calls, (std::vector<Call>{{100, 200, 1}}));
  RunWhenInstanceExists(a, 300, RecordCall, 2);
  RunWhenInstanceExists(b, 300, RecordCall, 3);
  RunWhenInstanceExists(b, 300, RecordCall, 4);
  // Drops both waiting entries of owner B, 3 and 4, but not owner A's entry 2 for the same
  // instance. B may register again at once, and its entry 5 runs after A's.
  CancelDeferredFor(b);
  RunWhenInstanceExists(b, 300, RecordCall, 5);
  world.instances[2].born = true;
  OnInstanceBorn(awaited);
  EXPECT_EQ(world.calls, (std::vector<Call>{{100, 200, 1}, {100, 300, 2}, {200, 300, 5}}));
  OnInstanceBorn(awaited);  // each entry runs once
  EXPECT_EQ(world.calls.size(), 3u);
}

TEST_F(SaveSystemTest, DeferredCallbacksOfDeadOwnersFreeTheirEntriesAndA65thIsDropped) {
  world.instances.reserve(kMaxDeferredInstanceCallbacks + 2);
  // One owner more than there are entries, each with its own slot and intro id, alive and born.
  for (uint32_t i = 0; i < kMaxDeferredInstanceCallbacks + 1; ++i) world.instances.push_back({i + 1, 1, 1000 + i, true, true});
  // Alive but not yet born; a born instance would be found at once and its callbacks would run
  // without taking up an entry.
  world.instances.push_back({999, 1, 5000});
  Instance* awaited = WorldServices::AsInstance(&world.instances.back());
  for (uint32_t i = 0; i < kMaxDeferredInstanceCallbacks + 1; ++i) {
    RunWhenInstanceExists(WorldServices::AsInstance(&world.instances[i]), 5000, RecordCall, i);
  }
  world.instances.back().born = true;
  OnInstanceBorn(awaited);
  EXPECT_EQ(world.calls.size(), kMaxDeferredInstanceCallbacks);  // the 65th was dropped
  // The users count from 0, so with 64 entries the last call carries 63: the newcomer is dropped
  // and no older entry is pushed out.
  EXPECT_EQ(world.calls.back().user, kMaxDeferredInstanceCallbacks - 1);

  world.calls.clear();
  // Unborn again, so that the next registration waits instead of running at once.
  world.instances.back().born = false;
  RunWhenInstanceExists(WorldServices::AsInstance(&world.instances[0]), 5000, RecordCall, 7);
  // The entry was registered with slot 1, serial 1. With serial 2 that handle no longer resolves,
  // so the birth calls nothing, although the owner's pointer is unchanged.
  world.instances[0].serial = 2;  // the owner died and its slot was reused
  world.instances.back().born = true;
  OnInstanceBorn(awaited);
  EXPECT_TRUE(world.calls.empty());
}

TEST_F(SaveSystemTest, SlotInformationOutsideTheGameSlotsIsRefused) {
  EXPECT_NE(GetSlotInfo(0), nullptr);
  EXPECT_NE(GetSlotInfo(99), nullptr);
  EXPECT_EQ(GetSlotInfo(100), nullptr);
  EXPECT_EQ(GetSlotInfo(150), nullptr);

  world.profileSlot = 150;
  // The last valid slot is compared byte for byte, which would reveal 150 being clamped to 99.
  const SaveSlotInfo before = *GetSlotInfo(99);
  FillSlotInfo();
  EXPECT_EQ(memcmp(GetSlotInfo(99), &before, sizeof(before)), 0);
  world.profileSlot = 0;  // the profile slot counts as slot 1
  FillSlotInfo();
  EXPECT_NE(GetSlotInfo(1)->year, 1601);
}

TEST_F(SaveSystemTest, ACheckpointReplacesTheUnitListOfTheStreamingFocus) {
  // Derives from the fixture's services and is installed only for the two checkpoints, so that the
  // streaming focus has an id and two units, the second with a name too long for its record.
  struct Units : WorldServices {
    uint32_t count = 2;
    uint32_t GetStreamingFocusId() override { return 42; }
    uint32_t GetStreamingUnits(SaveStreamingUnit* units, uint32_t capacity) override {
      static const char* const kLongName =
          "a_unit_name_far_longer_than_its_record_has_room_for_so_it_is_cut_short_before_the_next_record_"
          "begins_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
      const SaveStreamingUnit all[] = {{7, false, "valley"}, {9, true, kLongName}};
      for (uint32_t i = 0; i < count && i < capacity; ++i) units[i] = all[i];
      return count;
    }
  } units;
  {
    ScopedService<SaveServices> use(SaveServicesSlot(), units);
    TakeCheckpoint(false);
    TakeCheckpoint(false);  // the second replaces the first
  }
  uint32_t lists = 0;
  SavedState& saved = *GetSavedRecord();
  // Walks all entries and counts, because a search by key returns one match and would not show a
  // leftover list from the first checkpoint.
  for (uint8_t* e = saved.NextEntry(nullptr); e != nullptr; e = saved.NextEntry(e)) lists += GetSaveEntryType(e) == kSaveEntryUnitList;
  EXPECT_EQ(lists, 1u);
  const uint8_t* list = saved.FindEntryByKey(kSaveEntryUnitList, 8, 42);
  ASSERT_NE(list, nullptr);
  // A list is a 16-byte head, with its key at byte 8 and the unit count at byte 12, followed by
  // records of fixed size: id in four bytes, flag in one, then the name.
  EXPECT_EQ(GetSaveEntryBytes(list), 16u + 2 * kUnitListRecordBytes);
  EXPECT_EQ(LoadSaveU32(list, 12), 2u);
  EXPECT_EQ(LoadSaveU32(list, 16), 7u);
  EXPECT_EQ(list[20], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(list + 21), "valley");
  const uint8_t* second = list + 16 + kUnitListRecordBytes;
  EXPECT_EQ(LoadSaveU32(second, 0), 9u);
  EXPECT_EQ(second[4], 1);
  // The name has the record size less 5 bytes, one of them for the terminator. A record of 136
  // bytes would keep 130 characters.
  EXPECT_EQ(strnlen(reinterpret_cast<const char*>(second + 5), kUnitListRecordBytes - 5), kUnitListRecordBytes - 6);
}

TEST_F(SaveSystemTest, PerUnitEntriesAreFoundAndFreedByKey) {
  uint8_t* unit = GetActiveRecord()->Alloc(kSaveEntryUnitCallbacks, 16);
  // Both entry types keep their key at byte 8, so a search has to match the type as well: 77 is
  // found as a callback but not as a unit list.
  StoreSaveU32(unit, 8, 77);
  uint8_t* list = GetActiveRecord()->Alloc(kSaveEntryUnitList, 16);
  StoreSaveU32(list, 8, 5);
  // The pointer was taken before the second Alloc, so this also shows that allocating does not
  // move earlier entries.
  EXPECT_EQ(FindEntryByCallback(77), unit);
  EXPECT_EQ(FindUnitListEntry(5), list);
  EXPECT_EQ(FindUnitListEntry(77), nullptr);
  EXPECT_TRUE(FreeEntryByCallback(77));
  EXPECT_FALSE(FreeEntryByCallback(77));
  EXPECT_EQ(FindEntryByCallback(77), nullptr);
}

}  // namespace
