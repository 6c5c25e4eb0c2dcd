#include "game/shell/loop/GameFrontEndServices.h"

#include <cstdio>

#include "engine/world/WorldFlags.h"
#include "engine/world/streaming/SavedUnitList.h"
#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/services/input/PlayerRawInput.h"
#include "game/shell/input/Input.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SaveLoad.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveSlotInfo.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/UiFrontEndServices.h"

namespace zyn {
namespace {

/// The year an empty slot's header carries.
constexpr uint16_t kEmptySlotYear = 1601;
/// Where a unit-list entry keeps its key.
constexpr uint32_t kUnitListKeyAt = 8;

// The level unit a loaded save was made in: a unit list is keyed by its level unit and names
// it. The list of the save's named checkpoint is taken, else the first the save holds. Null
// when the save names none.
const char* SavedLevelUnit(SavedUnitList& list) {
  SavedState* saved = GetSavedRecord();
  const uint8_t* info = saved != nullptr ? saved->FindEntryOfType(kSaveEntryGameInfo) : nullptr;
  if (info == nullptr) return nullptr;
  const uint8_t* entry = saved->FindEntryByKey(kSaveEntryUnitList, kUnitListKeyAt, LoadSaveU32(info, kGameInfoCheckpointValueB));
  if (entry == nullptr) entry = saved->FindEntryOfType(kSaveEntryUnitList);
  if (entry == nullptr || !ReadSavedUnitList(entry, GetSaveEntryBytes(entry), list)) return nullptr;
  const uint32_t key = LoadSaveU32(entry, kUnitListKeyAt);
  for (uint32_t i = 0; i < list.count; ++i) {
    const SavedUnitList::Entry& unit = list.units[i];
    if (unit.unitId == static_cast<int32_t>(key) && !unit.loading && unit.name[0] != '\0') return unit.name;
  }
  return nullptr;
}
/// The input action types the menu takes from play: the held one and the cleared one.
constexpr int kHeldActionType = 17;
constexpr int kClearedActionType = 1;
constexpr int32_t kHeldActionState = -1;

class GameFrontEnd final : public UiFrontEndServices {
 public:
  bool SaveSlotSummary(int32_t slot, SaveSummary* out) override {
    const SaveSlotInfo* info = nullptr;
    if (slot == kCampsiteSaveSlot)
      info = GetLastCampInfo();
    else if (IsGameSlot(slot))
      info = GetSlotInfo(static_cast<uint32_t>(slot));
    if (info == nullptr || info->year == kEmptySlotYear) return false;
    *out = SaveSummary{};
    out->timestamp = (static_cast<uint64_t>(info->fileTimeHigh) << 32) | info->fileTimeLow;
    out->completion = info->completionPercent;
    out->corrupt = info->corrupted != 0;
    out->year = info->year;
    out->month = info->month;
    out->day = info->day;
    out->hour = info->hour;
    out->minute = info->minute;
    out->location = RegionManager::GetInstance().GetRegionName(info->region);
    return true;
  }
  // No downloadable content is mounted on this platform.
  uint32_t CountContentEntries() override { return 0; }
  // The front end has no unit of its own whose part the global UI information could name, no
  // session manager takes invitations, the player code keeps no level-start flag and nothing in
  // the game flow reads a menu-done mark yet: those requests have nothing to reach.
  void SetFrontEndPartActive(bool) override {}
  void SetInvitesEnabled(bool) override {}
  void ClearLevelStartFlag() override {}
  void SetMenuDone() override {}
  // The new game's mark is the level load's flag: its first level preloads the player again.
  void FlagNewGame() override { GetMainTracker().RequestPlayerPreload(); }
  // A chapter's start text is the start point its level begins at.
  void SetGameFlowText(const char* text) override { GetWorldFlags().PushStartPointName(text != nullptr ? text : ""); }
  int32_t ChapterCount() override { return static_cast<int32_t>(GlobalUiInfo::Current().ChapterCount()); }
  bool ChapterAt(int32_t index, Chapter* out) override {
    const GlobalUiInfo& info = GlobalUiInfo::Current();
    if (index < 0 || static_cast<uint32_t>(index) >= info.ChapterCount()) return false;
    const UiChapterRow& row = info.Chapter(static_cast<uint32_t>(index));
    *out = Chapter{row.level.Get(), row.startText.Get(), row.nameStringId};
    return true;
  }

  void StartBenchmark() override { zyn::StartBenchmark(false); }
  void StopBenchmark() override {
    if (IsBenchmarkActive()) SetBenchmarkState(kBenchmarkOff);
  }
  void SetGameRunState(int32_t state) override { GetGameFlowState().worldState = static_cast<uint8_t>(state); }
  void TakePlayInput() override {
    Input::ResetState();
    Input::SetActionTypeState(kHeldActionType, kHeldActionState, false);
    Input::SetActionTypeState(kClearedActionType, 0, false);
  }
  void ResetRawInput() override { GetPlayerRawInput().ResetRawInput(); }
  // The saved record holds the last save (a load replaces it, a save stores it): the reload
  // restores it behind the loading screen.
  void RequestReloadLastSave() override { StartLevelChange(kLevelChangeRestoreSave, true); }
  void ReturnToMainMenu(int32_t kind, int32_t reason) override { GetMainTracker().ReturnToMainMenu(kind, reason); }

  void ClearSaveRequests() override { zyn::ClearSaveRequests(); }
  bool IsProfileErrorShown() override {
    const SaveLoad* saves = GetSaveLoad();
    return saves != nullptr && saves->HasProfileError();
  }
  void LoadSaveSlot(int32_t slot) override {
    if (SaveLoad* saves = GetSaveLoad()) saves->QueueGameLoad(slot);
  }
  void RequestDeleteSave(int32_t slot) override {
    if (SaveLoad* saves = GetSaveLoad()) saves->QueueSlotDelete(slot);
  }
  int32_t QueuedSaveOperation() override {
    const SaveLoad* saves = GetSaveLoad();
    return saves != nullptr ? static_cast<int32_t>(saves->GetCurrentRequestKind()) : 0;
  }
  bool IsSaveCorrupted() override {
    const SaveLoad* saves = GetSaveLoad();
    return saves != nullptr && saves->HasGameLoadFailed();
  }
  // Game saves go to the profile's current slot: handing the slot over makes it current.
  void HandOverSaveSlot(int32_t slot) override {
    if (!IsGameSlot(slot)) return;
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetSaveSlot(slot);
  }
  void ResetGameStateForNewGame(int32_t difficulty) override {
    ResetSavedState(false);
    if (PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile()) profile->SetDifficulty(difficulty);
  }
  // Every start mode but a continue loads the level afresh; a continue restores the loaded
  // save.
  void RequestLevelLoad(const char* level, int32_t) override {
    if (level == nullptr) return;
    // The level a new game or a chapter starts in is the unit its player starts in.
    if (PCGameShell* shell = GetPCGameShell()) shell->SetCurrentUnitName(level);
    zyn::RequestLevelLoad(level, GetGameFlowState(), kLevelChangeLoad, true);
  }
  // A continue plays the loaded save in the level unit it was made in; the level load then
  // finds the save's unit list for that unit.
  void StartGame(int32_t startMode) override {
    if (startMode != kStartModeContinue) {
      StartLevelChange(kLevelChangeLoad, true);
      return;
    }
    SavedUnitList units;
    if (const char* level = SavedLevelUnit(units)) {
      if (PCGameShell* shell = GetPCGameShell()) shell->SetCurrentUnitName(level);
      std::snprintf(GetGameFlowState().nextLevelName, kLevelNameSize, "%s", level);
    }
    StartLevelChange(kLevelChangeRestoreSave, true);
  }
  void ReleaseLegalMenus() override { GetMenuManagerImpl().UnloadLegalMenus(); }
  void ReleaseFrontEndCharacter() override { ReleaseFrontEndObject(); }

  void WaitForGameSave() override { WaitForSaveSystemIdle(true, false); }
  // The save step of the next frame turns the requests into the manager's queue; the game
  // save refuses itself while a chapter replay runs.
  void SaveGameToCurrentSlot() override {
    zyn::RequestProfileSave(true);
    RequestGameSave();
  }
  void CopySaveHeader(int32_t from, int32_t to) override {
    if (!IsGameSlot(from) || !IsGameSlot(to)) return;
    const SaveSlotInfo* source = GetSlotInfo(static_cast<uint32_t>(from));
    SaveSlotInfo* target = GetSlotInfo(static_cast<uint32_t>(to));
    if (source != nullptr && target != nullptr && source != target) *target = *source;
  }
  int32_t ActionTypeState(int32_t type) override { return Input::GetActionTypeState(type); }
  void SetActionTypeState(int32_t type, int32_t state) override { Input::SetActionTypeState(type, state, false); }

 private:
  static bool IsGameSlot(int32_t slot) { return slot >= 1 && slot <= static_cast<int32_t>(kMaxGameSlot); }
};

}  // namespace

UiFrontEndServices& GetGameFrontEndServices() {
  static GameFrontEnd services;
  return services;
}

void InstallGameFrontEndServices() { UiFrontEndServicesSlot().Install(GetGameFrontEndServices()); }

}  // namespace zyn
