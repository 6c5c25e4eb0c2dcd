#include "game/shell/loop/GameSaveServices.h"

#include "engine/core/log/Log.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerList.h"
#include "game/player/regions/RegionManager.h"
#include "game/shell/objectmodel/InstanceSaveRecords.h"
#include "game/shell/loop/CheckpointInventory.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/LeastSaveServices.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"
#include "game/shell/save/UnitSaveRecords.h"
#include "game/shell/scripts/PersistentVariableSaves.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/Benchmark.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"

namespace zyn {
namespace {

constexpr uint32_t kFirstSaveSlot = 1;

// The first player's instance, the one a single-player save speaks of; null without one.
const Instance* SinglePlayerInstance() {
  const Player* player = GetPlayerList().GetPlayer(0);
  return player != nullptr ? player->instance : nullptr;
}

void TellCurrentScreen() {
  if (UiMenuStateManagerImpl* states = UiMenuStateManagerImpl::Instance()) states->NotifySaveOperationDone();
}

// Built on the least services so that each answer the game cannot give yet stays the
// least one; an answer moves here when its subsystem lands.
class GameSaveServices final : public LeastSaveServices {
 public:
  bool IsBenchmarkActive() override { return zyn::IsBenchmarkActive(); }
  // A chapter replayed from the chapter select saves nothing and deletes no save.
  bool IsReplayingChapter() override { return ChapterReplayActive; }
  // Game saves go to the slot the player chose in the menus (the first without a profile).
  uint32_t GetCurrentProfileSlot() override {
    const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
    return profile != nullptr ? static_cast<uint32_t>(profile->GetSaveSlot()) : kFirstSaveSlot;
  }
  uint64_t GetPlayClockMicroseconds() override { return GetGameFlowState().gameMicroseconds; }
  void SetPlayClockMicroseconds(uint64_t microseconds) override { GetGameFlowState().gameMicroseconds = microseconds; }
  void RequestQuitNow() override {
    if (PCGameShell* shell = GetPCGameShell()) shell->RequestQuitNow();
  }
  Instance* FindInstanceByIntroID(uint32_t id) override { return zyn::FindInstanceByIntroID(id); }
  uint32_t GetInstanceIntroID(Instance* instance) override {
    return instance != nullptr ? instance->uniqueId : 0;
  }
  SaveInstanceHandle GetInstanceHandle(Instance* instance) override {
    return instance != nullptr ? SaveInstanceHandle{instance->handle.slotIndex, instance->handle.uniqueId} : SaveInstanceHandle{0, 0};
  }
  Instance* ResolveInstanceHandle(SaveInstanceHandle handle) override {
    return FindInstance(handle.slotIndex, handle.uniqueId);
  }
  void ReplayPendingScriptEntry(const uint8_t* entry) override { ReplayPersistentSnapshot(entry); }
  // The profile data sits from byte 16 of the profile buffer.
  void WriteProfileToBuffer(uint8_t* buffer, uint32_t size, bool flag) override {
    if (buffer == nullptr || size <= kProfileDataOffset) return;
    PlayerProfileManager::SaveToRecord(buffer + kProfileDataOffset, size - kProfileDataOffset, flag);
  }
  void TakeLoadedProfile(const uint8_t* buffer, uint32_t size) override {
    if (buffer == nullptr || size <= kProfileDataOffset) {
      PlayerProfileManager::LoadFromSaveRecord(nullptr, 0);
      return;
    }
    if (PlayerProfileManager::LoadFromSaveRecord(buffer + kProfileDataOffset, size - kProfileDataOffset)) return;
    Log("Profile: the saved profile is not of version %u; a fresh profile replaces it", LocalPlayerProfileData::kVersion);
  }
  void ResetCurrentProfile() override { PlayerProfileManager::RecreateCurrentProfile(); }
  // Both notices reach the screen on show: the main menu and the save lists read the slots'
  // headers again (the start-up checks may finish after the main menu was entered).
  void NotifySlotChecksDone() override { TellCurrentScreen(); }
  void NotifySaveOperationDone() override { TellCurrentScreen(); }
  void AddProfilePlayTime(uint32_t seconds) override {
    PlayerProfileManager::GetCurrentProfile().AddPlayTime(seconds);
  }
  void WriteAllInstanceRecords(SavedState&) override {
    for (Instance& instance : UsedInstances()) WriteSavedInstance(instance);
  }
  void CaptureUnits(SavedState& record, bool withUnitCallbacks) override {
    WriteLoadedUnitEntries(record);
    if (withUnitCallbacks) WriteUnitLightStates(record);
  }
  uint32_t GetStreamingFocusId() override { return GetStreamingFocusKey(); }
  uint32_t GetStreamingUnits(SaveStreamingUnit* units, uint32_t capacity) override {
    return ListStreamingUnits(units, capacity);
  }
  void ApplyUnitList(const uint8_t* entry) override { ApplyStreamingUnitList(entry); }
  // Her inventory: the items keep no saved record of their own, so the restore takes them back.
  void FillGameInfo(uint8_t* info) override { WritePlayerInventory(info); }
  // The single player's: whether there is one, and the region of the unit she stands in (0
  // outside any region the game-flow data holds).
  bool HasPlayer() override { return SinglePlayerInstance() != nullptr; }
  uint32_t GetPlayerRegion() override {
    const Instance* hero = SinglePlayerInstance();
    RegionManager& regions = RegionManager::GetInstance();
    return hero != nullptr ? regions.GetRegionId(regions.GetInstanceRegion(*hero)) : 0;
  }
  // The regions: the completion of the game, and their compact records in the level data.
  float GetCompletionPercent() override { return RegionManager::GetInstance().GetCompletionPercent(); }
  void WriteLevelData(SavedStateRecord& record) override {
    RegionManager::GetInstance().WriteCompactBlock(record.regions, sizeof record.regions);
  }
  void ApplyLevelData(const SavedStateRecord& record) override {
    RegionManager::GetInstance().ReadCompactBlock(record.regions, sizeof record.regions);
  }
};

}  // namespace

SaveServices& GetGameSaveServices() {
  static GameSaveServices services;
  return services;
}

void InstallGameSaveServices() { SaveServicesSlot().Install(GetGameSaveServices()); }

}  // namespace zyn
