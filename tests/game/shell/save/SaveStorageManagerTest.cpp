/*
 * Runs the storage manager and its back end over a temporary remote-storage folder. Work enters
 * through the save manager's queue or straight through the storage, pumping carries it forward,
 * and the tests then read the slot information, the prompts caught by the fake services or the
 * reported activity. The last two tests need no transfer: they cover the mode switch and the table
 * of file kinds.
 */
#include "game/shell/save/SaveStorageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/shell/save/SaveTestSupport.h"

namespace {

using namespace zyn;

TEST(SaveStorageManagerTest, SlotTitlesNameTheProfileAndTheGameSlotsOnly) {
  ::test::SaveFixture world;
  struct Case {
    int32_t slot;
    const char* title;  // null: none
  } cases[] = {{0, "Profile and settings"}, {1, "Vallorn Autosave1"}, {99, "Vallorn Autosave99"},
               {100, nullptr}, {150, nullptr}, {201, nullptr}, {-1, nullptr}};
  char title[64];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const bool has = world.storage.GetBackEnd()->GetSlotTitle(c.slot, title, sizeof(title));
    EXPECT_EQ(has, c.title != nullptr);
    if (has && c.title != nullptr) {
      EXPECT_STREQ(title, c.title);
    }
  }
  // A default-built back end has been given no storage, yet each call still answers: Save with 0
  // and Load with 1, so one test for zero does not serve both.
  WinSave nothing;
  EXPECT_FALSE(nothing.GetSlotTitle(0, title, sizeof(title)));
  EXPECT_EQ(nothing.Save(1, true), 0u);
  EXPECT_EQ(nothing.Load(1), 1u);
  EXPECT_FALSE(nothing.Exists(0));
}

TEST(SaveStorageManagerTest, ExistenceLooksForThePlainSlotNumber) {
  ::test::SaveFixture world;
  ASSERT_TRUE(world.remote.WriteWholeFile("save1.dat", "x", 1));
  ASSERT_TRUE(world.remote.WriteWholeFile("save101.dat", "x", 1));
  EXPECT_TRUE(world.storage.Exists(1));
  EXPECT_TRUE(world.storage.Exists(101));  // existence does not map checks to their file
  EXPECT_FALSE(world.storage.Exists(2));
  EXPECT_FALSE(world.storage.ProfileExists());
}

TEST(SaveStorageManagerTest, AProfileThatDoesNotDecompressAsksThePlayer) {
  ::test::SaveFixture world;
  // The file exists and its 17 bytes can be read, so the error comes from decompressing and not
  // from a missing file.
  ASSERT_TRUE(world.remote.WriteWholeFile("profile.dat", "not a zlib stream", 17));
  world.saveLoad.QueueProfileLoad();
  world.RunQueue();
  // A failed load still counts as ended; otherwise a caller waiting for it would wait forever. The
  // damaged bytes are not handed on, so loadedProfiles stays empty.
  EXPECT_TRUE(world.storage.HasProfileLoadEnded());
  EXPECT_TRUE(world.storage.IsProfileCorrupted());
  EXPECT_TRUE(world.saveLoad.HasProfileError());
  EXPECT_EQ(world.services.prompts, (std::vector<std::string>{"Error_Save_Profile_Corrupted"}));
  EXPECT_TRUE(world.services.loadedProfiles.empty());
}

TEST(SaveStorageManagerTest, LoadAllQueuesTheProfileAndTheSlotChecksAndReportsTheirFailures) {
  ::test::SaveFixture world;
  ASSERT_TRUE(world.remote.WriteWholeFile("profile.dat", "damaged", 7));
  ASSERT_TRUE(world.remote.WriteWholeFile("save9.dat", "damaged", 7));
  world.storage.GetBackEnd()->LoadAll();
  // The profile load goes first. The count is 2, so the slot checks do not take a queue entry per
  // slot.
  EXPECT_EQ(world.saveLoad.GetCurrentRequestKind(), SaveRequestKind::LoadProfile);
  EXPECT_EQ(world.saveLoad.GetQueuedCount(), 2u);
  world.RunQueue();
  EXPECT_EQ(world.services.prompts, (std::vector<std::string>{"Error_Save_Profile_Corrupted"}));
  // A damaged slot is only marked in its slot information; the single prompt belongs to the
  // profile. The end of the checks is notified once, not per slot.
  EXPECT_EQ(GetSlotInfo(9)->corrupted, 1);
  EXPECT_EQ(world.services.checksDone, 1);
}

// At namespace scope because the callback is a lambda without captures, which can reach no local
// vector.
std::vector<std::pair<int32_t, int32_t>> gActivity;

TEST(SaveStorageManagerTest, ASaveInProgressIsReportedWhenItStartsAndWhenItEnds) {
  ::test::SaveFixture world;
  gActivity.clear();
  SaveStorageManager::SetActivityCallback([](int32_t event, int32_t flag) { gActivity.emplace_back(event, flag); });
  world.storage.SaveSlot(0, kSaveKindProfile, false);
  ASSERT_EQ(gActivity, (std::vector<std::pair<int32_t, int32_t>>{{kSaveStorageEventStarted, kSaveStateSaving}}))
      << "the save shows while it runs";
  // The step limit turns a stuck transfer into a failed expectation instead of a hanging test.
  for (int step = 0; step < 20000 && world.storage.IsTransferRunning(); ++step) {
    world.storage.Pump();
    platform::SleepMs(1);
  }
  // The loop can leave before or after the end was reported. This pump delivers the event in the
  // first case and must add nothing in the second.
  world.storage.Pump();
  EXPECT_EQ(gActivity.back(), std::make_pair(int32_t{kSaveStorageEventEnded}, 1));
  EXPECT_EQ(gActivity.size(), 2u) << "one end, however often the storage is pumped";

  // A refused slot fails at once: no transfer starts, so nothing is reported.
  gActivity.clear();
  world.storage.SaveSlot(150, kSaveKindGame, true);
  world.storage.Pump();
  EXPECT_TRUE(gActivity.empty());
  // The callback is set on the class and not on this fixture's storage, so the test takes it away
  // itself.
  SaveStorageManager::SetActivityCallback(nullptr);
}

TEST(SaveStorageManagerTest, ModesStoreOrAnswerAndCallTheirCallbacks) {
  ::test::SaveFixture world;
  // Static so that the captureless lambdas can use it, and cleared because it keeps its contents
  // if the test runs again in the same process.
  static std::vector<uintptr_t> called;
  called.clear();
  world.storage.SetModeCallbacks([](uintptr_t user) { called.push_back(user); }, 'A',
                                 [](uintptr_t user) { called.push_back(user); }, 'B');
  // The cases build on each other, so their order matters: the refused mode 2 leaves 6 stored, and
  // the refused 7 leaves 1. Eight calls give only four callbacks, so an accepted mode does not
  // always call one.
  struct Case {
    uint32_t mode;
    bool answer;
    uint32_t stored;
  } cases[] = {{3, true, 3}, {4, true, 4}, {5, true, 5}, {6, true, 6}, {6, true, 6},
               {2, false, 6}, {1, true, 1}, {7, false, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(world.storage.SetMode(c.mode), c.answer) << c.mode;
    EXPECT_EQ(world.storage.GetMode(), c.stored) << c.mode;
  }
  EXPECT_EQ(called, (std::vector<uintptr_t>{'B', 'A', 'B', 'B'}));
  world.storage.ResetMode();
  EXPECT_EQ(world.storage.GetMode(), 1u);
}

TEST(SaveStorageManagerTest, FileKindsReplaceBySameKeyPatternOrExtension) {
  ::test::SaveFixture world;  // registers the save, screenshot and profile kinds
  ASSERT_EQ(world.storage.GetFileKindCount(), 3);
  EXPECT_EQ(world.storage.GetFileKind(0).slots.Count(), 10u);
  EXPECT_EQ(world.storage.GetFileKind(1).sizeBytes, 0x80000u);

  EXPECT_TRUE(world.storage.RegisterFileKind(7, "other%d", ".PRO", 0, 16, 1));  // same extension as the profile
  EXPECT_EQ(world.storage.GetFileKindCount(), 3);
  EXPECT_EQ(world.storage.GetFileKind(2).key, 7);
  EXPECT_EQ(world.storage.GetFileKind(2).slotCount, 1u);  // at least one slot
  static const char* const patterns[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
  static const char* const extensions[] = {".a", ".b", ".c", ".d", ".e", ".f", ".g", ".h"};
  // Three kinds plus these seven fill the table at 10. Keys, patterns and extensions all differ,
  // otherwise one would replace another and the count would stay lower.
  for (int32_t i = 0; i < 7; ++i) EXPECT_TRUE(world.storage.RegisterFileKind(10 + i, patterns[i], extensions[i], 1, 0, 1));
  EXPECT_EQ(world.storage.GetFileKindCount(), 10);
  EXPECT_FALSE(world.storage.RegisterFileKind(17, patterns[7], extensions[7], 1, 0, 1));  // the table is full
  // The match ignores case, so "A" takes over the entry of "a" at index 3. Replacing needs no free
  // place and therefore works in a full table.
  EXPECT_TRUE(world.storage.RegisterFileKind(17, "A", ".z", 1, 0, 1));  // replaces pattern "a"
  EXPECT_EQ(world.storage.GetFileKind(3).key, 17);
}

}  // namespace
