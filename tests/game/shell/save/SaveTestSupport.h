/*
 * Joins the real save system, storage manager and save manager to fake services for the length of
 * one test. The fixture registers these parts globally, RunQueue drives storage and manager in
 * turn until no work is left, and the test reads the outcome from the lists and counters of the
 * fake. Since the registration is global, only one fixture should be alive at a time.
 */
#pragma once
// A save system over a temporary remote-storage folder, with fake owners of everything
// the save code asks of the rest of the game.
//
//   SaveFixture world;               // records, storage, save manager, fake services
//   world.saveLoad.QueueGameLoad(3);
//   world.RunQueue();                // pumps until the queue is empty

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/save/SaveLoad.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/save/SaveStorageManager.h"
#include "game/shell/save/SaveSystem.h"
#include "platform/store/RemoteStorage.h"
#include "platform/threads/Thread.h"
#include "tests/support/TempFolder.h"

namespace test {

// Records what the save code asks for; answers nothing of a world unless told to.
class FakeSaveServices : public zyn::SaveServices {
 public:
  // Plain public fields: a test sets the answers before a call and reads the tallies after it.
  bool offline = true;
  bool benchmark = false;
  bool replaying = false;
  uint32_t profileSlot = 1;
  std::vector<std::string> messages;
  std::vector<std::string> prompts;
  int checksDone = 0;
  int operationsDone = 0;
  int quits = 0;
  int profileResets = 0;
  std::vector<std::vector<uint8_t>> loadedProfiles;
  uint32_t profileByte = 0;  // written at the profile data's first byte by a profile save
  uint64_t playClock = 0;

  bool IsOffline() override { return offline; }
  bool IsBenchmarkActive() override { return benchmark; }
  bool IsReplayingChapter() override { return replaying; }
  uint32_t GetCurrentProfileSlot() override { return profileSlot; }
  bool HasPlayer() override { return false; }
  uint32_t GetPlayerRegion() override { return 0; }
  float GetCompletionPercent() override { return 0.0f; }
  void AddProfilePlayTime(uint32_t) override {}
  uint32_t GetStatisticIndex(uint32_t) override { return 0; }
  void AddToStatistic(uint32_t, uint32_t, int32_t) override {}
  uint64_t GetPlayClockMicroseconds() override { return playClock; }
  void SetPlayClockMicroseconds(uint64_t microseconds) override { playClock = microseconds; }
  void WriteProfileToBuffer(uint8_t* buffer, uint32_t, bool) override {
    // Writes one byte and leaves the rest of the buffer as it was, so the buffer must reach past
    // kProfileDataOffset. Only the low 8 bits count: 300 would be stored as 44.
    buffer[zyn::kProfileDataOffset] = static_cast<uint8_t>(profileByte);
  }
  void TakeLoadedProfile(const uint8_t* buffer, uint32_t size) override {
    // Keeps a copy of the bytes, so a test can still compare them once the caller's buffer has
    // gone or been reused.
    loadedProfiles.emplace_back(buffer, buffer + size);
  }
  void ResetCurrentProfile() override { ++profileResets; }
  void ShowMessage(const char* key) override { messages.emplace_back(key); }
  void ShowProfileErrorPrompt(const char* key) override { prompts.emplace_back(key); }
  void NotifySlotChecksDone() override { ++checksDone; }
  void NotifySaveOperationDone() override { ++operationsDone; }
  void StartSavingIndicator() override {}
  void RequestQuitNow() override { ++quits; }
  void UpdateSoundStreams() override {}
  // Ignores the requested time, so that waits inside the save code cost a test about a millisecond
  // each.
  void SleepMs(uint32_t) override { platform::SleepMs(1); }
  void CaptureUnits(zyn::SavedState&, bool) override {}
  uint32_t GetStreamingFocusId() override { return 0; }
  uint32_t GetStreamingUnits(zyn::SaveStreamingUnit*, uint32_t) override { return 0; }
  void WriteAllInstanceRecords(zyn::SavedState&) override {}
  void ApplyUnitList(const uint8_t*) override {}
  bool IsCinematicWithPlayerActive() override { return false; }
  void FillGameInfo(uint8_t*) override {}
  void ApplyGameInfo(const uint8_t*, bool) override {}
  const char* GetStartName() override { return ""; }
  void SetStartName(const char*) override {}
  void WriteLevelData(zyn::SavedStateRecord&) override {}
  void ApplyLevelData(const zyn::SavedStateRecord&) override {}
  void ReplayPendingScriptEntry(const uint8_t*) override {}
  zyn::Instance* FindInstanceByIntroID(uint32_t) override { return nullptr; }
  uint32_t GetInstanceIntroID(zyn::Instance*) override { return 0; }
  zyn::SaveInstanceHandle GetInstanceHandle(zyn::Instance*) override { return {0, 0}; }
  zyn::Instance* ResolveInstanceHandle(zyn::SaveInstanceHandle) override { return nullptr; }
};

struct SaveFixture {
  // The order of the members is the order of their lifetimes: remote needs the folder's path, and
  // storage and saveLoad are destroyed before the remote storage and the services they work with.
  TempFolder temp;
  FakeSaveServices services;
  zyn::ScopedService<zyn::SaveServices> useServices{zyn::SaveServicesSlot(), services};
  platform::RemoteStorage remote{temp.Path() + "/saves"};
  zyn::SaveStorageManager storage;
  zyn::SaveLoad saveLoad;

  SaveFixture() {
    // The save manager is built without being told its storage, so the storage must be initialised
    // and set globally before the file kinds are registered with it.
    zyn::InitSaveSystem();
    storage.Init(&remote);
    zyn::SetSaveStorage(&storage);
    zyn::SetSaveLoad(&saveLoad);
    saveLoad.RegisterFileKinds();
  }
  ~SaveFixture() {
    // Comes first because a running transfer may still use the storage. The global pointers are
    // cleared next, before the members they point to are destroyed.
    storage.GetBackEnd()->WaitForTransfer();
    zyn::SetSaveLoad(nullptr);
    zyn::SetSaveStorage(nullptr);
    zyn::ClearSaveRequests();
    zyn::ShutdownSaveSystem();
  }

  /// Pumps the storage and the save manager until the queue is empty.
  void RunQueue() {
    // An empty queue is not enough, as a transfer can run without a queued request. The limit of
    // 20000 steps, each sleeping at least 1 ms, ends a stuck run after some 20 seconds or more.
    for (int step = 0; step < 20000 && (saveLoad.GetQueuedCount() > 0 || storage.IsTransferRunning()); ++step) {
      storage.Pump();
      saveLoad.Update();
      platform::SleepMs(1);
    }
    // A fatal assertion leaves only this function; the calling test records the failure and goes
    // on.
    ASSERT_EQ(saveLoad.GetQueuedCount(), 0u) << "the save queue did not drain";
  }
};

}  // namespace test
