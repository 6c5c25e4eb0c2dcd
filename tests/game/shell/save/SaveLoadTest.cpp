/*
 * Drives the whole save path, from a request to the file and back, against a fake game and a
 * storage folder that can be told to fail. RequestGameSave only sets a flag; ProcessPendingSaves
 * captures the state and queues the write, and RunQueue carries the queue to its end. A load goes
 * the other way: the file is read, decompressed and checked, and only then replaces the records
 * and is applied through the entry owners. CounterOwner supplies one known number for this trip,
 * so a test can tell which save it is looking at.
 */
#include "game/shell/save/SaveLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveFiles.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SaveRequests.h"
#include "tests/game/shell/save/SaveTestSupport.h"

namespace {

using namespace zyn;
using platform::RemoteStorageFailure;

// The owner of entry type 8: writes `value` into its entry and remembers what it applied.
class CounterOwner : public SaveEntryOwner {
 public:
  uint32_t value = 0;
  // Holds one value for each ApplyEntry call, in order, so it shows how often a restore ran as
  // well as what it brought.
  std::vector<uint32_t> applied;
  uint32_t GetEntryBytes(uint32_t) override { return 64; }
  // The value goes at byte 4 of the 64-byte entry. ApplyEntry and SavedValue read the same offset,
  // so the three must change together.
  void WriteEntry(uint32_t, uint8_t* entry, uint32_t) override { StoreSaveU32(entry, 4, value); }
  void ApplyEntry(uint32_t, const uint8_t* entry, uint32_t) override { applied.push_back(LoadSaveU32(entry, 4)); }
};

class SaveLoadTest : public testing::Test {
 protected:
  ::test::SaveFixture world;
  CounterOwner owner;

  void SetUp() override { RegisterSaveEntryOwner(kSaveEntryScriptVariables0, &owner); }
  // Runs before the members are destroyed, so the registry never keeps a pointer to an owner that
  // is gone.
  void TearDown() override { RegisterSaveEntryOwner(kSaveEntryScriptVariables0, nullptr); }

  // A game save of a new checkpoint whose owned entry holds value, into the profile's slot.
  void SaveGameWith(uint32_t value) {
    // The value must be set before ProcessPendingSaves, because that is where the owner is asked
    // to write its entry.
    owner.value = value;
    RequestGameSave();
    ProcessPendingSaves();
    world.RunQueue();
  }

  // Needs a saved record that contains the entry: the result of the search is used without a null
  // check, so call it only after a save or a load.
  uint32_t SavedValue() { return LoadSaveU32(GetSavedRecord()->FindEntryOfType(kSaveEntryScriptVariables0), 4); }

  std::string FileBytes(const char* name) { return ::test::ReadFile(world.remote.Folder() + name); }
  void WriteFileBytes(const char* name, const std::string& bytes) {
    ASSERT_TRUE(world.remote.WriteWholeFile(name, bytes.data(), static_cast<uint32_t>(bytes.size())));
  }
};

TEST_F(SaveLoadTest, AGameSaveLoadsBackIntoBothRecords) {
  world.services.profileSlot = 3;
  SaveGameWith(41);
  ASSERT_FALSE(FileBytes("save3.dat").empty());
  EXPECT_TRUE(world.services.messages.empty());

  SaveGameWith(42);  // the saved record now differs from the file
  owner.applied.clear();
  world.remote.DeleteFile("save3.dat");
  SaveGameWith(43);
  // The records are emptied first, so the 43 found afterwards must have come from the file.
  ResetSavedState(false);
  world.saveLoad.QueueGameLoad(3);
  world.RunQueue();

  EXPECT_FALSE(world.saveLoad.HasGameLoadFailed());
  EXPECT_EQ(SavedValue(), 43u);
  EXPECT_EQ(owner.applied, (std::vector<uint32_t>{43}));  // the restore applied the loaded entry
  EXPECT_EQ(memcmp(&GetSavedRecord()->stored, &GetWorkingRecord()->stored, sizeof(SavedStateRecord)), 0);
  EXPECT_EQ(GetSavedRecord()->stored.levelDataValid, 1);
}

TEST_F(SaveLoadTest, TheFileHoldsTheRecordAndTheSlotInformation) {
  world.services.profileSlot = 7;
  SaveGameWith(5);
  const std::string stream = FileBytes("save7.dat");
  // The buffer has exactly the size of a game file, since decompression succeeds only when the
  // stream gives that many bytes.
  std::vector<uint8_t> bytes(kGameFileBytes);
  ASSERT_TRUE(DecompressSaveBytes(reinterpret_cast<const uint8_t*>(stream.data()),
                                  static_cast<uint32_t>(stream.size()), bytes.data(), kGameFileBytes));
  SavedStateRecord* record = reinterpret_cast<SavedStateRecord*>(bytes.data());
  EXPECT_EQ(record->marker, kSavedStateMarker);
  EXPECT_EQ(record->firstFree, 0u);
  // The slot information follows directly after the stored record. Changing the size of either one
  // changes the file's layout.
  EXPECT_EQ(memcmp(bytes.data() + kSavedStateStoredSize, GetSlotInfo(7), sizeof(SaveSlotInfo)), 0);
  // 1601 is the year a cleared slot information holds, so any other year shows that the save
  // filled it in.
  EXPECT_NE(GetSlotInfo(7)->year, 1601);  // the save stamped today's date
}

TEST_F(SaveLoadTest, AFailedWriteLeavesThePreviousSaveWholeAndIsReported) {
  const RemoteStorageFailure failures[] = {RemoteStorageFailure::BrokenStream, RemoteStorageFailure::FailingRename};
  world.services.profileSlot = 2;
  SaveGameWith(100);
  // The second pass starts from the file the first failure left behind, so it also shows that the
  // first one did no lasting harm.
  for (RemoteStorageFailure failure : failures) {
    world.services.messages.clear();
    world.remote.InjectFailure(failure);
    // This save captures 200 into the records before its write fails. The reset below drops that,
    // so the 100 checked at the end is read from the file.
    SaveGameWith(200);
    EXPECT_EQ(world.services.messages, (std::vector<std::string>{kSaveGameFailedMessage}));

    ResetSavedState(false);
    world.saveLoad.QueueGameLoad(2);
    world.RunQueue();
    EXPECT_FALSE(world.saveLoad.HasGameLoadFailed());
    EXPECT_EQ(SavedValue(), 100u);
  }
}

TEST_F(SaveLoadTest, BrokenFilesAreRefusedAndTheRecordsStayUntouched) {
  world.services.profileSlot = 4;
  SaveGameWith(9);
  const std::string good = FileBytes("save4.dat");
  // Copies the stream into a string and frees the original, because the buffer CompressSaveBytes
  // returns belongs to the caller.
  auto compressed = [](const std::vector<uint8_t>& bytes) {
    uint32_t size = 0;
    uint8_t* stream = CompressSaveBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &size);
    std::string out(reinterpret_cast<char*>(stream), size);
    free(stream);
    return out;
  };
  // A record of the right size whose game information has another version.
  std::vector<uint8_t> foreignVersion(kGameFileBytes);
  memcpy(foreignVersion.data(), &GetSavedRecord()->stored, kSavedStateStoredSize);
  // Only the version in the game information changes, so size and marker stay right and the
  // version check alone has to refuse the file.
  StoreSaveU16(reinterpret_cast<SavedStateRecord*>(foreignVersion.data())->entryArea, kGameInfoVersion, 3000);
  std::vector<uint8_t> noMarker(kGameFileBytes);
  // Copying four bytes less leaves the end of the stored record zero, which is where the marker
  // would be.
  memcpy(noMarker.data(), &GetSavedRecord()->stored, kSavedStateStoredSize - 4);

  // The cases fail at different depths. The first three are not whole streams. The fourth is a
  // proper stream but gives 0x3800 = 14336 bytes, not the size of a game file. The last two have
  // the right size and fail only on their contents.
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"corrupted", [&] { std::string s = good; s[s.size() / 2] ^= 0x5A; return s; }()},
      {"truncated", good.substr(0, good.size() / 2)},
      {"foreign bytes", std::string(5000, 'x')},
      {"profile-sized stream", compressed(std::vector<uint8_t>(0x3800, 1))},
      {"another version", compressed(foreignVersion)},
      {"no marker", compressed(noMarker)},
  };
  SaveGameWith(10);  // the records now hold 10; the damaged files must not replace them
  // Full copies of both records are kept, so the comparison below also catches a load that changed
  // just a part before it was refused.
  auto working = std::make_unique<SavedState>();
  working->CopyFrom(*GetWorkingRecord());
  auto saved = std::make_unique<SavedState>();
  saved->CopyFrom(*GetSavedRecord());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.services.messages.clear();
    WriteFileBytes("save4.dat", c.file);
    world.saveLoad.QueueGameLoad(4);
    world.RunQueue();
    EXPECT_TRUE(world.saveLoad.HasGameLoadFailed());
    EXPECT_EQ(world.services.messages, (std::vector<std::string>{kSaveGameCorruptedMessage}));
    EXPECT_EQ(memcmp(&GetWorkingRecord()->stored, &working->stored, sizeof(SavedStateRecord)), 0);
    EXPECT_EQ(memcmp(&GetSavedRecord()->stored, &saved->stored, sizeof(SavedStateRecord)), 0);
  }
}

TEST_F(SaveLoadTest, AShortReadIsTriedAgain) {
  world.services.profileSlot = 5;
  SaveGameWith(77);
  SaveGameWith(78);
  world.remote.DeleteFile("save5.dat");
  SaveGameWith(79);
  ResetSavedState(false);
  // The failure affects a read of a file that is itself whole, so a second try can succeed and no
  // load failure is reported.
  world.remote.InjectFailure(RemoteStorageFailure::ShortRead);
  world.saveLoad.QueueGameLoad(5);
  world.RunQueue();
  EXPECT_FALSE(world.saveLoad.HasGameLoadFailed());
  EXPECT_EQ(SavedValue(), 79u);
}

TEST_F(SaveLoadTest, TheProfileRoundTripsAndAMissingOneAsksThePlayer) {
  world.services.profileByte = 0x5C;
  RequestProfileSave(false);
  ProcessPendingSaves();
  world.RunQueue();
  ASSERT_FALSE(FileBytes("profile.dat").empty());

  world.saveLoad.QueueProfileLoad();
  world.RunQueue();
  ASSERT_EQ(world.services.loadedProfiles.size(), 1u);
  EXPECT_EQ(world.services.loadedProfiles[0][kProfileDataOffset], 0x5C);
  EXPECT_EQ(LoadSaveU32(world.services.loadedProfiles[0].data(), kProfileMarkerOffset), kSavedStateMarker);
  EXPECT_TRUE(world.storage.HasProfileLoadEnded());

  // profile.dat still exists from the save above; the storage is only told to act as if it were
  // missing. The load counts as ended even so, and code waiting for it does not hang.
  world.remote.InjectFailure(RemoteStorageFailure::MissingFile);
  world.saveLoad.QueueProfileLoad();
  world.RunQueue();
  EXPECT_TRUE(world.storage.HasProfileLoadEnded());
  EXPECT_TRUE(world.storage.IsProfileCorrupted());
  EXPECT_EQ(world.services.prompts, (std::vector<std::string>{kSaveProfileCorruptedPrompt}));

  world.saveLoad.QueueProfileSave();  // no profile saves while the profile is corrupted
  EXPECT_EQ(world.saveLoad.GetQueuedCount(), 0u);
  // True resets the profile, clears the corrupted state and requests a new save, which is what
  // lifts the block on profile saves. False, further down, asks the game to quit.
  world.saveLoad.AnswerProfileError(true);
  EXPECT_EQ(world.services.profileResets, 1);
  EXPECT_FALSE(world.storage.IsProfileCorrupted());
  EXPECT_TRUE(IsProfileSaveRequested());
  world.saveLoad.AnswerProfileError(false);
  EXPECT_EQ(world.services.quits, 1);
}

TEST_F(SaveLoadTest, SlotChecksReadOnlyTheSlotInformation) {
  for (uint32_t slot : {1u, 2u}) {
    world.services.profileSlot = slot;
    SaveGameWith(slot);
  }
  GetLastCampInfo()->playTimeSeconds = 1234;
  // This goes straight to the storage and not through the request queue, so RunQueue alone does
  // not cover the transfer and the loop below pumps it to its end.
  world.storage.SaveSlot(kLastCampSlot, kSaveKindGame, false);
  world.RunQueue();
  // The limit of 5000 steps of 1 ms stops a stuck transfer after roughly five seconds. The file
  // check that follows then fails instead of the test hanging.
  for (int step = 0; step < 5000 && world.storage.IsTransferRunning(); ++step) {
    world.storage.Pump();
    platform::SleepMs(1);
  }
  ASSERT_FALSE(FileBytes("lastcamp.dat").empty());
  // A copy, not a reference, because queueing the checks clears the slot information in place.
  const SaveSlotInfo slot1 = *GetSlotInfo(1);
  WriteFileBytes("save2.dat", "damaged");
  GetLastCampInfo()->Clear();
  const uint32_t savedValue = SavedValue();

  const int operationsBefore = world.services.operationsDone;
  world.saveLoad.QueueSlotChecks();
  // One check is queued for each file that exists: save1.dat, save2.dat and lastcamp.dat.
  EXPECT_EQ(world.saveLoad.GetQueuedCount(), 3u);
  EXPECT_EQ(GetSlotInfo(1)->year, 1601);  // cleared until its check reads it back
  world.RunQueue();
  EXPECT_EQ(world.services.operationsDone, operationsBefore) << "the checks tell the menus once, as checks";

  EXPECT_EQ(memcmp(GetSlotInfo(1), &slot1, sizeof(SaveSlotInfo)), 0);
  EXPECT_EQ(GetSlotInfo(2)->corrupted, 1);
  // Slot 3 has no file. An empty slot is not a corrupted one.
  EXPECT_EQ(GetSlotInfo(3)->corrupted, 0);
  EXPECT_EQ(GetLastCampInfo()->playTimeSeconds, 1234u);
  EXPECT_EQ(world.services.checksDone, 1);
  EXPECT_EQ(SavedValue(), savedValue);  // checks apply nothing
  EXPECT_TRUE(world.services.messages.empty());
}

TEST_F(SaveLoadTest, SlotChecksWithNothingStoredAreDoneAtOnce) {
  // There is no RunQueue here: with an empty queue nothing would later report the end, so the
  // menus have to be told within this call.
  world.saveLoad.QueueSlotChecks();
  EXPECT_EQ(world.saveLoad.GetQueuedCount(), 0u);
  EXPECT_EQ(world.services.checksDone, 1);
}

TEST_F(SaveLoadTest, DeletesRemoveTheFileAndFailuresAreReported) {
  world.services.profileSlot = 6;
  SaveGameWith(1);
  EXPECT_EQ(world.services.operationsDone, 1) << "the save tells the menus";
  world.saveLoad.QueueSlotDelete(6);
  world.RunQueue();
  EXPECT_TRUE(FileBytes("save6.dat").empty());
  EXPECT_TRUE(world.services.messages.empty());
  EXPECT_EQ(world.services.operationsDone, 2);
  // The file is already gone, so this second delete fails and gives the error message.
  world.saveLoad.QueueSlotDelete(6);
  world.RunQueue();
  EXPECT_EQ(world.services.messages, (std::vector<std::string>{kSaveDeleteFailedMessage}));
  EXPECT_EQ(world.services.operationsDone, 3) << "a failed delete is done too: the menus read the slots again";
  EXPECT_EQ(world.services.checksDone, 0);
}

TEST_F(SaveLoadTest, ASlotBeyondTheGameSlotsWritesNoFile) {
  world.services.profileSlot = 150;  // would be the file of slot 50 if it were let through
  SaveGameWith(3);
  EXPECT_EQ(world.services.messages, (std::vector<std::string>{kSaveGameFailedMessage}));
  EXPECT_EQ(world.remote.GetFileCount(), 0u);
}

// Each case runs its set-up, makes one request and counts the queue. A blocked save or delete
// leaves nothing behind to run later, while loads still pass. Benchmark mode stops game saves but
// not profile saves, and only slots 1 to 99 can be deleted.
TEST_F(SaveLoadTest, QueueingRulesDropRequestsInsteadOfDelayingThem) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> queue;
    uint32_t queued;
  } cases[] = {
      {"game save", [] {}, [&] { world.saveLoad.QueueGameSave(true); }, 1},
      {"game save, saves blocked", [&] { world.saveLoad.BlockSaves(); }, [&] { world.saveLoad.QueueGameSave(true); }, 0},
      {"game save, replaying", [&] { world.services.replaying = true; }, [&] { world.saveLoad.QueueGameSave(true); }, 0},
      {"game save, benchmark", [&] { world.services.benchmark = true; }, [&] { world.saveLoad.QueueGameSave(true); }, 0},
      {"profile save", [] {}, [&] { world.saveLoad.QueueProfileSave(); }, 1},
      {"profile save, blocked", [&] { world.saveLoad.BlockSaves(); }, [&] { world.saveLoad.QueueProfileSave(); }, 0},
      {"profile save, benchmark", [&] { world.services.benchmark = true; }, [&] { world.saveLoad.QueueProfileSave(); }, 1},
      {"delete 1", [] {}, [&] { world.saveLoad.QueueSlotDelete(1); }, 1},
      {"delete 99", [] {}, [&] { world.saveLoad.QueueSlotDelete(99); }, 1},
      {"delete 0", [] {}, [&] { world.saveLoad.QueueSlotDelete(0); }, 0},
      {"delete 100", [] {}, [&] { world.saveLoad.QueueSlotDelete(100); }, 0},
      {"delete, blocked", [&] { world.saveLoad.BlockSaves(); }, [&] { world.saveLoad.QueueSlotDelete(3); }, 0},
      {"load while blocked", [&] { world.saveLoad.BlockSaves(); }, [&] { world.saveLoad.QueueGameLoad(3); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case must start with an empty queue and without the block a previous case may have set.
    // The flags of the fake services are separate and are cleared in the next line.
    world.saveLoad.Reset();
    world.services.replaying = world.services.benchmark = false;
    c.setUp();
    c.queue();
    EXPECT_EQ(world.saveLoad.GetQueuedCount(), c.queued);
  }
  world.saveLoad.Reset();
}

TEST_F(SaveLoadTest, ARequestOfAnUnknownKindIsDroppedWithoutAStorageCall) {
  // 7 is forced in by a cast. A single Update must get past this request and reach the load behind
  // it.
  world.saveLoad.QueueRequest(static_cast<SaveRequestKind>(7), 3, false);
  world.saveLoad.QueueGameLoad(8);  // no such file: fails, so the storage was called for it only
  world.saveLoad.Update();
  EXPECT_EQ(world.saveLoad.GetCurrentRequestKind(), SaveRequestKind::LoadGame);
  world.RunQueue();
  EXPECT_EQ(world.services.messages, (std::vector<std::string>{kSaveGameCorruptedMessage}));
}

// Requests made before the next ProcessPendingSaves are merged: once one asked with true, a later
// false does not take it back.
TEST_F(SaveLoadTest, ProfileSaveArgumentStaysTrueWithinAFrame) {
  RequestProfileSave(true);
  RequestProfileSave(false);
  bool argument = false;
  struct Recorder : ::test::FakeSaveServices {
    bool* argument;
    void WriteProfileToBuffer(uint8_t*, uint32_t, bool flag) override { *argument = flag; }
  } recorder;
  recorder.argument = &argument;
  {
    // The recorder is installed only while the profile is written. The inner scope ends before
    // RunQueue, which therefore runs with the fixture's services again.
    ScopedService<SaveServices> use(SaveServicesSlot(), recorder);
    ProcessPendingSaves();
  }
  EXPECT_TRUE(argument);
  EXPECT_FALSE(IsProfileSaveRequested());
  world.RunQueue();
}

TEST_F(SaveLoadTest, AGameSaveWaitsForThePreviousOneBeforeCapturing) {
  owner.value = 1;
  RequestGameSave();
  ProcessPendingSaves();
  world.saveLoad.Update();  // the first save starts
  // Confirms that the first save is still under way. If it were finished already, the second
  // request would have nothing to wait for.
  ASSERT_TRUE(world.saveLoad.IsGameSaveQueued());
  owner.value = 2;
  RequestGameSave();
  ProcessPendingSaves();  // waits until the first save is done, then captures and queues
  // The count is 1 and not 2 because the first save has left the queue before the second one
  // enters it.
  EXPECT_EQ(world.saveLoad.GetQueuedCount(), 1u);
  EXPECT_EQ(SavedValue(), 2u);
  world.RunQueue();
}

}  // namespace
