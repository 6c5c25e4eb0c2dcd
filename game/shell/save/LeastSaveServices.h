#pragma once
// The least SaveServices: what the save code gets while nothing else is installed. Offline,
// no player, no menus (messages only logged), no world or instances, a play clock of 0; the
// save code works on its own with it.

#include "game/shell/save/SaveServices.h"

namespace zyn {

class LeastSaveServices : public SaveServices {
 public:
  bool IsOffline() override { return true; }
  bool IsBenchmarkActive() override { return false; }
  bool IsReplayingChapter() override { return false; }
  uint32_t GetCurrentProfileSlot() override { return 1; }

  bool HasPlayer() override { return false; }
  uint32_t GetPlayerRegion() override { return 0; }
  float GetCompletionPercent() override { return 0.0f; }
  void AddProfilePlayTime(uint32_t) override {}
  uint32_t GetStatisticIndex(uint32_t) override { return 0; }
  void AddToStatistic(uint32_t, uint32_t, int32_t) override {}
  uint64_t GetPlayClockMicroseconds() override { return 0; }
  void SetPlayClockMicroseconds(uint64_t) override {}

  void WriteProfileToBuffer(uint8_t*, uint32_t, bool) override {}
  void TakeLoadedProfile(const uint8_t*, uint32_t) override {}
  void ResetCurrentProfile() override {}

  /// Logs "Save message: <key>".
  void ShowMessage(const char* key) override;
  /// Logs "Save prompt: <key>".
  void ShowProfileErrorPrompt(const char* key) override;
  void NotifySlotChecksDone() override {}
  void NotifySaveOperationDone() override {}
  void StartSavingIndicator() override {}
  void RequestQuitNow() override {}
  void UpdateSoundStreams() override {}
  /// Sleeps for real.
  void SleepMs(uint32_t milliseconds) override;

  void CaptureUnits(SavedState&, bool) override {}
  uint32_t GetStreamingFocusId() override { return 0; }
  uint32_t GetStreamingUnits(SaveStreamingUnit*, uint32_t) override { return 0; }
  void WriteAllInstanceRecords(SavedState&) override {}
  void ApplyUnitList(const uint8_t*) override {}
  bool IsCinematicWithPlayerActive() override { return false; }
  void FillGameInfo(uint8_t*) override {}
  void ApplyGameInfo(const uint8_t*, bool) override {}
  const char* GetStartName() override { return ""; }
  void SetStartName(const char*) override {}
  void WriteLevelData(SavedStateRecord&) override {}
  void ApplyLevelData(const SavedStateRecord&) override {}
  void ReplayPendingScriptEntry(const uint8_t*) override {}
  Instance* FindInstanceByIntroID(uint32_t) override { return nullptr; }
  uint32_t GetInstanceIntroID(Instance*) override { return 0; }
  SaveInstanceHandle GetInstanceHandle(Instance*) override { return {0, 0}; }
  Instance* ResolveInstanceHandle(SaveInstanceHandle) override { return nullptr; }
};

}  // namespace zyn
