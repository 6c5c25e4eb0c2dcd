/*
 * Carries script calls about menus, the HUD, the world map, menu states and notifications to the
 * managers that own them. A typical native unpacks its arguments by position, often a player key
 * first, then makes one call or reads one field and stores the answer, if it has one. No state is
 * kept here: it lives in the managers and in the HUD record of each player. The table near the end
 * binds native numbers to these functions and to those of the requests namespace, and the two row
 * lookups after it turn script rows into 32-bit references to game flow records.
 */
#include "game/shell/scripts/movies/NtMenuManager.h"


#include "engine/core/Ptr32.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/instance/Instance.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptValue.h"
#include "game/player/regions/RegionData.h"
#include "game/player/regions/RegionManager.h"
#include "game/shell/data/GameFlowData.h"
#include "game/shell/data/GlobalGameFlow.h"
#include "game/shell/scripts/movies/NtMenuManagerRequests.h"
#include "game/ui/HudPlayerRecord.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/MenuStateChange.h"
#include "game/ui/MovieDefinitionGroups.h"
#include "game/ui/map/CampRecord.h"
#include "game/ui/map/WorldMap.h"

namespace zyn {

namespace {

using menu_manager_natives::PlayerKey;
namespace requests = menu_manager_natives;

// The key that no player has: the first HUD record answers.
constexpr uint32_t kFirstHudRecord = 0;

// The script's "no menu state".
constexpr int32_t kNoMenuState = -1;

// The manager marks "no state" with a 16-bit value, which would widen to a non-negative index; it
// is therefore turned into -1 for scripts. CurrentState and InLoadoutEdit both go through here, so
// they agree on what the current state is.
int32_t CurrentMenuState() {
  const uint16_t current = GetUiMenuStateManager().CurrentIndex();
  return current == kMenuStateNone ? kNoMenuState : static_cast<int32_t>(current);
}

// The object's definition group listed now (the loads in flight waited for), or by the
// frame that finds the object resident.
void RequestMovieObject(void*, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* object = ScriptAddress(WordArgument(n, a, 0));
  if (object == nullptr) return;
  // The object is named to the manager by the word stored at its start, not by its address.
  // Argument 1 chooses between listing the group now and leaving it to a later frame.
  GetMenuManagerImpl().RequestMenuObject(LoadWord(object), BoolArgument(n, a, 1), MovieDefinitionGroups::kNoKey,
                                         MenuManagerImpl::kMenuObjectPriority);
}
void ShowHudElement(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().RequestPlayerMovie(PlayerKey(n, a, 0), IntArgument(n, a, 1));
}
void HasHudElement(void*, uint32_t n, const uint32_t* a, void* result) {
  // This manager call takes the key as a signed number, while its neighbours take it unsigned,
  // hence the cast.
  StoreBoolResult(result, GetMenuManagerImpl().HasHudElement(static_cast<int32_t>(PlayerKey(n, a, 0)),
                                                             IntArgument(n, a, 1)));
}
// The campsite's checkpoint and save on leaving it are the save layer's: not taken here.
void HideHudElement(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().CloseHudElement(PlayerKey(n, a, 0), IntArgument(n, a, 1));
}
void HideAllHudElements(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().CloseAllHudElements(PlayerKey(n, a, 0));
}
void HideLocalHudElement(void*, uint32_t n, const uint32_t* a, void*) {
  // No player key here: the element number is argument 0, not argument 1 as in the natives around
  // it.
  GetMenuManagerImpl().CloseLocalHudElement(IntArgument(n, a, 0));
}
void RemovePrompt(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().RemoveActionPrompt(PlayerKey(n, a, 0), IntArgument(n, a, 1));
}
void PassPrompt(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().PassActionPrompt(PlayerKey(n, a, 0), IntArgument(n, a, 1));
}
void FailPrompt(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().FailActionPrompt(PlayerKey(n, a, 0), IntArgument(n, a, 1));
}
// The HUD-requested flag, and the suppression that it is one reason of.
void RequestHud(void*, uint32_t n, const uint32_t* a, void*) {
  // The script's flag is passed on as it is, not inverted, although the script asks for the HUD
  // and the call speaks of hiding it. Inverting it on one side only would break the match with
  // HudVisible.
  GetMenuManagerImpl().SetHudHiddenA(PlayerKey(n, a, 0), BoolArgument(n, a, 1));
}
void RequestHudForAll(void*, uint32_t n, const uint32_t* a, void*) {
  // The script names no player, so the flag moves up to argument 0 and the fixed key stands in for
  // the player key.
  GetMenuManagerImpl().SetHudHiddenDefault(kFirstHudRecord, BoolArgument(n, a, 0));
}
void HideHudFor(void*, uint32_t n, const uint32_t* a, void*) {
  // The time is argument 0, and the timer is set through the fixed key whichever player the script
  // has in mind.
  GetMenuManagerImpl().SetHideTimer(kFirstHudRecord, FloatArgument(n, a, 0));
}
// Scripts ask this as "HUD visible": forced, held by the menus' pause, or requested.
void HudVisible(void*, uint32_t n, const uint32_t* a, void* result) {
  // The manager's answer goes back uninverted: what scripts read as "visible" is true exactly when
  // IsHudSuppressed is.
  StoreBoolResult(result, GetMenuManagerImpl().IsHudSuppressed(PlayerKey(n, a, 0)));
}
void CycleStatusPage(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().CycleStatusPanel(PlayerKey(n, a, 0), IntArgument(n, a, 1));
}
void StatusPage(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, GetMenuManagerImpl().GetStatusPanel(PlayerKey(n, a, 0)));
}
void ShutDownStatusMenu(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().RequestStatusMenuShutdown(PlayerKey(n, a, 0));
}
void ScriptFlag(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, GetMenuManagerImpl().GetPlayerHud(PlayerKey(n, a, 0)).scriptFlag);
}
void SetScriptFlag(void*, uint32_t n, const uint32_t* a, void*) {
  // Written straight into the player's HUD record, where ScriptFlag reads it back; no manager call
  // is told of the change.
  GetMenuManagerImpl().GetPlayerHud(PlayerKey(n, a, 0)).scriptFlag = BoolArgument(n, a, 1);
}
void CampsiteOpen(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, GetMenuManagerImpl().IsCampsiteOpen(PlayerKey(n, a, 0)));
}
void PanelChoiceLocked(void*, uint32_t n, const uint32_t* a, void* result) {
  // Reads the travelDisabled field of the HUD record as it stands. FastTravelAvailable, by
  // contrast, asks the manager, so the two answers come from different places and neither is
  // worked out from the other here.
  StoreBoolResult(result, GetMenuManagerImpl().GetPlayerHud(PlayerKey(n, a, 0)).travelDisabled);
}
void ZoomWorldMap(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().PressZoomButton(PlayerKey(n, a, 0));
}
// The world map's units of region row n, listed visible or semi-visible; a row past the
// regions lists nothing.
void ShowRegionUnits(void*, uint32_t n, const uint32_t* a, void*) {
  const int32_t row = IntArgument(n, a, 0);
  RegionManager& regions = RegionManager::GetInstance();
  // The sign is tested before the cast to unsigned. With 6 regions, rows 0 to 5 go on and both -1
  // and 6 return here.
  if (row < 0 || static_cast<uint32_t>(row) >= regions.GetRegionCount()) return;
  // The row is used as the region manager's own index, without the shift by one that RegionRowWord
  // applies to the game flow's table.
  GetWorldMap().ShowRegionUnits(regions.GetRegionKey(static_cast<uint32_t>(row)));
}
// The key of the region record argument (a row native 39 gave); false without one.
bool RegionKeyArgument(uint32_t n, const uint32_t* a, uint32_t* key) {
  const uint8_t* region = ScriptAddress(WordArgument(n, a, 0));
  // On false the key is left unwritten, so callers have to test the result before using it.
  if (region == nullptr) return false;
  *key = LoadWord(region + offsetof(RegionDataRecord, key));
  return true;
}
// One body for several natives: the template arguments say which hint lists are discovered. The
// fold makes one DiscoverHints call per list, from left to right, with the same region key. The
// entry with relics, documents and secrets therefore makes three calls and the single-list entries
// one each; the maps list is in none of the entries below.
template <WorldMapSettings::CollectibleList... kLists>
void DiscoverRegionHints(void*, uint32_t n, const uint32_t* a, void*) {
  uint32_t key = 0;
  if (!RegionKeyArgument(n, a, &key)) return;
  (GetWorldMap().DiscoverHints(kLists, key), ...);
}
void HideStatusMenu(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().HideStatusMenu(PlayerKey(n, a, 0));
}
void ShowStatusMenu(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().ShowStatusMenu(PlayerKey(n, a, 0));
}
void StatusMenuShown(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, GetMenuManagerImpl().IsStatusMenuShown(PlayerKey(n, a, 0)));
}
void ReadCampsiteTutorials(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().ReadCampsiteTutorials(PlayerKey(n, a, 0));
}
void CycleCampsitePanel(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().CycleCampsitePanel(PlayerKey(n, a, 0), IntArgument(n, a, 1));
}
void SelectCampsitePanel(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().SetCampsitePanel(PlayerKey(n, a, 0), IntArgument(n, a, 1));
}
void CampsitePanel(void*, uint32_t n, const uint32_t* a, void* result) {
  // Read directly from the HUD record, while changes go through SetCampsitePanel or
  // CycleCampsitePanel, so that the manager takes part in each change made from here.
  StoreIntResult(result, GetMenuManagerImpl().GetPlayerHud(PlayerKey(n, a, 0)).campsitePanel);
}
void LeaveCampsiteFullScreen(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().HideCampsiteFullScreen(PlayerKey(n, a, 0));
}
void EnterCampsiteFullScreen(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().ShowCampsiteFullScreen(PlayerKey(n, a, 0));
}
void CampsiteFullScreen(void*, uint32_t n, const uint32_t* a, void* result) {
  // Also a plain read of the HUD record; entering and leaving full screen are manager calls.
  StoreBoolResult(result, GetMenuManagerImpl().GetPlayerHud(PlayerKey(n, a, 0)).campsiteFullScreen);
}
void FastTravelAvailable(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, GetMenuManagerImpl().IsFastTravelAvailable(PlayerKey(n, a, 0)));
}

void RefreshAmmoCounters(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().RefreshAmmoCounter(PlayerKey(n, a, 0));
}
void HideWeaponSelect(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().HideWeaponSelect(PlayerKey(n, a, 0), BoolArgument(n, a, 1));
}
void RefreshWeaponPanel(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().RefreshWeaponSlots(PlayerKey(n, a, 0));
}
// The thumbnail has nowhere to go unless the status menu is up with its movie loaded.
void ShowRelicThumbnail(void*, uint32_t n, const uint32_t* a, void*) {
  MenuManagerImpl& menus = GetMenuManagerImpl();
  const uint32_t player = PlayerKey(n, a, 0);
  // Both conditions are needed: the menu can count as shown while its movie is not there yet. The
  // request is then dropped, not kept for later, so a script has to ask again.
  if (!menus.IsStatusMenuShown(player) || menus.GetHudMovie(player, kHudMovieStatusMenu) == nullptr) return;
  menus.RequestRelicThumbnail(player, IntArgument(n, a, 1));
}
void RefreshSkillMasks(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().RefreshSkillMasks(PlayerKey(n, a, 0));
}
// Takes five arguments: the player, a raw word, the marker number, an integer and a flag. The
// marker number is read first because it decides whether anything is done at all; cast unchecked,
// -1 would reach the manager as 4294967295.
void SetCompletionMarker(void*, uint32_t n, const uint32_t* a, void*) {
  // A negative marker number is no marker.
  const int32_t index = IntArgument(n, a, 2);
  if (index < 0) return;
  GetMenuManagerImpl().SetChallengeListEntry(PlayerKey(n, a, 0), WordArgument(n, a, 1), static_cast<uint32_t>(index),
                                             IntArgument(n, a, 3), BoolArgument(n, a, 4));
}
void HideCompletionMarkers(void*, uint32_t n, const uint32_t* a, void*) {
  GetMenuManagerImpl().HideSelectionMovies(PlayerKey(n, a, 0));
}
// A negative index selects none: every marker is cleared.
void SelectCompletionMarker(void*, uint32_t n, const uint32_t* a, void*) {
  // Here the cast of a negative index is intended: -1 becomes 4294967295, an index that stands for
  // no marker. SetCompletionMarker refuses negative numbers instead, since it has to change one
  // particular entry.
  GetMenuManagerImpl().SetSelectionStatus(PlayerKey(n, a, 0), static_cast<uint32_t>(IntArgument(n, a, 1)));
}

void CampRow(void*, uint32_t n, const uint32_t* a, void* result) {
  // The word is stored directly, not through a Store...Result helper, so the null test is made
  // here.
  if (result == nullptr) return;
  // A row outside the table still writes a result, namely 0, so the script sees an empty reference
  // and not whatever the result held before.
  StoreWord(static_cast<uint8_t*>(result), CampRowWord(GetGameFlowCamps(), IntArgument(n, a, 0)));
}
void RegionRow(void*, uint32_t n, const uint32_t* a, void* result) {
  if (result == nullptr) return;
  const GameFlowData* flow = GetGlobalGameFlow();
  // Without a game flow there is no table to look in, and the script gets the same empty reference
  // as for a row out of range.
  const uint32_t word =
      flow != nullptr ? RegionRowWord(flow->regions.Get(), flow->regionCount, IntArgument(n, a, 0)) : 0;
  StoreWord(static_cast<uint8_t*>(result), word);
}
void AlwaysTrue(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, true); }
void AlwaysFalse(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }
void AnswerNotification(void*, uint32_t n, const uint32_t* a, void*) {
  NotificationDisplayManagerBase* display = GetNotificationDisplayManager();
  // Input counts only while a notification is current. A press that comes when none is shown is
  // dropped and cannot answer the next one.
  if (display != nullptr && display->Current() != nullptr) display->OnInput(IntArgument(n, a, 0), 0);
}
void NotificationShown(void*, uint32_t, const uint32_t*, void* result) {
  const NotificationDisplayManagerBase* display = GetNotificationDisplayManager();
  // The same test as in AnswerNotification: a display that exists but has no current notification
  // gives false.
  StoreBoolResult(result, display != nullptr && display->Current() != nullptr);
}
void ClearNotifications(void*, uint32_t, const uint32_t*, void*) {
  if (NotificationDisplayManagerBase* display = GetNotificationDisplayManager()) display->Clear(true);
}
void CurrentState(void*, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, CurrentMenuState()); }
void PushState(void*, uint32_t n, const uint32_t* a, void*) {
  // The count is tested so that a call without an argument leaves the state stack alone instead of
  // pushing whatever number a missing argument reads as.
  if (n >= 1) GetUiMenuStateManager().PushState(IntArgument(n, a, 0), 0.0f);
}
void ReplaceState(void*, uint32_t n, const uint32_t* a, void*) {
  // Guarded like PushState, but the top state is exchanged, so the stack does not grow.
  if (n >= 1) GetUiMenuStateManager().ReplaceTopState(IntArgument(n, a, 0));
}
void GameFlowValue(void*, uint32_t n, const uint32_t* a, void* result) {
  StoreIntResult(result, GetGameFlowValue(IntArgument(n, a, 0)));
}

void InLoadoutEdit(void*, uint32_t, const uint32_t*, void* result) {
  // Compares the current state only: a loadout edit state lying under another one on the stack
  // does not count.
  StoreBoolResult(result, CurrentMenuState() == kLoadoutEditMenuState);
}

// Each entry pairs a native's number with the function that answers it, so adding a native takes
// both a function and an entry here. The numbers are named constants, which keeps the pairing
// independent of an entry's place in the list. The functions under requests:: share the signature
// of the local ones, and the hint natives are instances of one template.
constexpr BuiltNative kBuiltMenuManagerNatives[] = {
    {kMenuNativeRequestMovieObject, &RequestMovieObject},
    {kMenuNativeShowHudElement, &ShowHudElement},
    {kMenuNativeHasHudElement, &HasHudElement},
    {kMenuNativeHideHudElement, &HideHudElement},
    {kMenuNativeHideAllHudElements, &HideAllHudElements},
    {kMenuNativeHideLocalHudElement, &HideLocalHudElement},
    {kMenuNativeRemovePrompt, &RemovePrompt},
    {kMenuNativePassPrompt, &PassPrompt},
    {kMenuNativeFailPrompt, &FailPrompt},
    {kMenuNativeRequestHud, &RequestHud},
    {kMenuNativeRequestHudForAll, &RequestHudForAll},
    {kMenuNativeHideHudFor, &HideHudFor},
    {kMenuNativeCycleStatusPage, &CycleStatusPage},
    {kMenuNativeStatusPage, &StatusPage},
    {kMenuNativeHideStatusMenu, &HideStatusMenu},
    {kMenuNativeShowStatusMenu, &ShowStatusMenu},
    {kMenuNativeStatusMenuShown, &StatusMenuShown},
    {kMenuNativeShutDownStatusMenu, &ShutDownStatusMenu},
    {kMenuNativeReadCampsiteTutorials, &ReadCampsiteTutorials},
    {kMenuNativeCycleCampsitePanel, &CycleCampsitePanel},
    {kMenuNativeSelectCampsitePanel, &SelectCampsitePanel},
    {kMenuNativeCampsitePanel, &CampsitePanel},
    {kMenuNativeLeaveCampsiteFullScreen, &LeaveCampsiteFullScreen},
    {kMenuNativeEnterCampsiteFullScreen, &EnterCampsiteFullScreen},
    {kMenuNativeCampsiteFullScreen, &CampsiteFullScreen},
    {kMenuNativeScriptFlag, &ScriptFlag},
    {kMenuNativeSetScriptFlag, &SetScriptFlag},
    {kMenuNativeCampsiteOpen, &CampsiteOpen},
    {kMenuNativeZoomWorldMap, &ZoomWorldMap},
    {kMenuNativePanelChoiceLocked, &PanelChoiceLocked},
    {kMenuNativeFastTravelAvailable, &FastTravelAvailable},
    {kMenuNativeCampRow, &CampRow},
    {kMenuNativeRegionRow, &RegionRow},
    {kMenuNativeShowRegionUnits, &ShowRegionUnits},
    {kMenuNativeDiscoverRegionHints,
     &DiscoverRegionHints<WorldMapSettings::kRelics, WorldMapSettings::kDocuments, WorldMapSettings::kSecrets>},
    {kMenuNativeDiscoverRelicHints, &DiscoverRegionHints<WorldMapSettings::kRelics>},
    {kMenuNativeDiscoverDocumentHints, &DiscoverRegionHints<WorldMapSettings::kDocuments>},
    {kMenuNativeDiscoverSecretHints, &DiscoverRegionHints<WorldMapSettings::kSecrets>},
    {kMenuNativeAlwaysTrue, &AlwaysTrue},
    {kMenuNativeHudVisible, &HudVisible},
    {kMenuNativeRefreshAmmoCounters, &RefreshAmmoCounters},
    {kMenuNativeHideWeaponSelect, &HideWeaponSelect},
    {kMenuNativeRefreshWeaponPanel, &RefreshWeaponPanel},
    {kMenuNativeShowRelicThumbnail, &ShowRelicThumbnail},
    {kMenuNativeRefreshSkillMasks, &RefreshSkillMasks},
    {kMenuNativeSetCompletionMarker, &SetCompletionMarker},
    {kMenuNativeHideCompletionMarkers, &HideCompletionMarkers},
    {kMenuNativeSelectCompletionMarker, &SelectCompletionMarker},
    {kMenuNativeAnswerNotification, &AnswerNotification},
    {kMenuNativeNotificationShown, &NotificationShown},
    {kMenuNativeClearNotifications, &ClearNotifications},
    {kMenuNativeCurrentState, &CurrentState},
    {kMenuNativePushState, &PushState},
    {kMenuNativeReplaceState, &ReplaceState},
    {kMenuNativeAlwaysFalse, &AlwaysFalse},
    {kMenuNativeInLoadoutEdit, &InLoadoutEdit},
    {kMenuNativeGameFlowValue, &GameFlowValue},
    {kMenuNativeReleaseMovieObject, &requests::ReleaseMovieObject},
    {kMenuNativeSetPendingName, &requests::SetPendingName},
    {kMenuNativeSoundComplete, &requests::SoundComplete},
    {kMenuNativeAddPrompt, &requests::AddPrompt},
    {kMenuNativeStatusShutdownRequested, &requests::StatusShutdownRequested},
    {kMenuNativeRewardItem, &requests::RewardItem},
    {kMenuNativeInteractionTarget, &requests::InteractionTarget},
    {kMenuNativeLeaveInteraction, &requests::LeaveInteraction},
    {kMenuNativeHudHiddenByCall, &requests::HudHiddenByCall},
    {kMenuNativeSelectWeaponSlot, &requests::SelectWeaponSlot},
    {kMenuNativeSetWeaponModelParts, &requests::SetWeaponModelParts},
    {kMenuNativeRequestStatusMenu, &requests::RequestStatusMenu},
    {kMenuNativeShowNotification, &requests::ShowNotification},
    {kMenuNativeShowNotificationWithTexts, &requests::ShowNotificationWithTexts},
    {kMenuNativeStateResult, &requests::StateResult},
    {kMenuNativeSetLoadoutFirstParameter, &requests::SetLoadoutFirstParameter},
    {kMenuNativeSetLoadoutSecondParameter, &requests::SetLoadoutSecondParameter},
    {kMenuNativeOpenProgressLoadout, &requests::OpenProgressLoadout},
    {kMenuNativeSetMarkerWaypoint, &requests::SetMarkerWaypoint},
    {kMenuNativeQuitConfirmationOpen, &requests::QuitConfirmationOpen},
    {kMenuNativeRequestPopupClose, &requests::RequestPopupClose},
};

}  // namespace

uint32_t CampRowWord(const CampTable& camps, int32_t row) {
  // Rows come from scripts: one outside the table is the empty reference.
  if (camps.records == nullptr || row < 0 || static_cast<uint32_t>(row) >= camps.count) return 0;
  // The script receives the record's address as a 32-bit word, not a copy, so it is good only as
  // long as the camp table stays where it is. With 5 camps, rows 0 to 4 give a record and 5 gives
  // 0.
  return Ptr32<const CampRecord>(camps.records + row).Word();
}

uint32_t RegionRowWord(const RegionDataRecord* regions, uint32_t count, int32_t row) {
  // Rows come from scripts: past the table is the empty reference.
  if (regions == nullptr || row < 0 || static_cast<uint32_t>(row) + 1 >= count) return 0;
  // Script rows leave out the table's first record: row 0 is record 1. With a count of 4, rows 0
  // to 2 give records 1 to 3, while row 3 fails the test above because 3 + 1 reaches the count.
  // That test adds the 1 after the cast to unsigned, so even the largest row cannot overflow a
  // signed integer.
  return Ptr32<const RegionDataRecord>(regions + row + 1).Word();
}

// The span points at a constant table with static lifetime, so callers may keep it without copying
// the entries.
std::span<const BuiltNative> MenuManagerNatives() { return kBuiltMenuManagerNatives; }

}  // namespace zyn
