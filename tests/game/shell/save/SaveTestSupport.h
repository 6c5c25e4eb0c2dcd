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

class FakeSaveServices : public zyn::SaveServices {
 public:
  bool offline = true;
  bool benchmark = false;
  bool replaying = false;
  uint32_t profileSlot = 1;
  std::vector<std::string> messages;
  std::vector<std::string> prompts;
  int checksDone = 0;
  int quits = 0;
  int profileResets = 0;
  std::vector<std::vector<uint8_t>> loadedProfiles;
  uint32_t profileByte = 0;  // written at the profile data's first byte by a profile save
  uint64_t playClock = 0;

  bool IsOffline() override { return offline; }
  bool IsBenchmarkActive() override { return benchmark; }
  bool IsReplayingChapter() override { return replaying; }
  uint32_t GetCurrentProfileSlot() override { return profileSlot; }
  void ShowMessage(const char* key) override { messages.emplace_back(key); }
  void ShowProfileErrorPrompt(const char* key) override { prompts.emplace_back(key); }
  void NotifySlotChecksDone() override { ++checksDone; }
  void RequestQuitNow() override { ++quits; }
  void ResetCurrentProfile() override { ++profileResets; }
  void SleepMs(uint32_t) override { platform::SleepMs(1); }
  void WriteProfileToBuffer(uint8_t* buffer, uint32_t, bool) override {
    buffer[zyn::kProfileDataOffset] = static_cast<uint8_t>(profileByte);
  }
  void TakeLoadedProfile(const uint8_t* buffer, uint32_t size) override {
    loadedProfiles.emplace_back(buffer, buffer + size);
  }
  uint64_t GetPlayClockMicroseconds() override { return playClock; }
  void SetPlayClockMicroseconds(uint64_t microseconds) override { playClock = microseconds; }
};

struct SaveFixture {
  TempFolder temp;
  FakeSaveServices services;
  platform::RemoteStorage remote{temp.Path() + "/saves"};
  zyn::SaveStorageManager storage;
  zyn::SaveLoad saveLoad;

  SaveFixture() {
    zyn::SetSaveServices(&services);
    zyn::InitSaveSystem();
    storage.Init(&remote);
    zyn::SetSaveStorage(&storage);
    zyn::SetSaveLoad(&saveLoad);
    saveLoad.RegisterFileKinds();
  }
  ~SaveFixture() {
    storage.GetBackEnd()->WaitForTransfer();
    zyn::SetSaveLoad(nullptr);
    zyn::SetSaveStorage(nullptr);
    zyn::ClearSaveRequests();
    zyn::ShutdownSaveSystem();
    zyn::SetSaveServices(nullptr);
  }

  /// Pumps the storage and the save manager until the queue is empty.
  void RunQueue() {
    for (int step = 0; step < 20000 && (saveLoad.GetQueuedCount() > 0 || storage.IsTransferRunning()); ++step) {
      storage.Pump();
      saveLoad.Update();
      platform::SleepMs(1);
    }
    ASSERT_EQ(saveLoad.GetQueuedCount(), 0u) << "the save queue did not drain";
  }
};

}  // namespace test
