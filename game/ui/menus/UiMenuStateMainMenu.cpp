/*
 * Runs the main menu: entry drops any chapter-replay choice, sends the save and store figures to
 * the panel, announces new content, repairs the profile's characters and selects the item the
 * player came back from. Key handlers move selectedIndex through Navigate and on past disabled
 * items, and OnAccept turns it into a screen request or a service call. SendMenuData decides
 * whether continue can be taken; it runs on entry, after a save operation and on a persona change.
 * Update compares the store and connection flags with those it last saw to know when the infocast
 * is out of date.
 */
#include "game/ui/menus/UiMenuStateMainMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/hash/NameHash.h"
#include "engine/core/log/Log.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/file/Language.h"
#include "engine/file/LocalizedText.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/LoadoutContentCheck.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/RosterLookups.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/utilities/UiText.h"
#include "platform/store/StoreClient.h"

namespace zyn {
namespace {

constexpr int32_t kLastNumberedSlot = 99;
constexpr int32_t kHeaderKey = 0;
constexpr bool kMenuDataProfileSave = true;
// The menu-sound words of a moved highlight, an accepted item and back.
constexpr uint32_t kMainMenuMoveWord = 20;
constexpr uint32_t kMainMenuAcceptWord = 9;
constexpr uint32_t kMainMenuBackWord = 15;
constexpr float kMainMenuPressLockSeconds = 0.3f;
constexpr float kMainMenuRepeatLockSeconds = 0.1f;
// The game-complete message goes to any user, in the menus' message style.
constexpr int32_t kEveryUser = -1;
constexpr int32_t kMessageStyle = 2;
constexpr const char* kInfocastSeparator = "\t|\t";
constexpr const char* kIdleDriftEvent = "uiplus_interrupt_idle_menu_drift";
// The states the main menu opens, and the item that leads back to each.
constexpr int32_t kExtrasState = 6;
constexpr int32_t kOptionsState = 7;
constexpr int32_t kPublisherHubState = 16;
constexpr int32_t kPublisherVideosState = 83;
struct ReturnItem {
  int32_t from;
  int32_t item;
};
constexpr ReturnItem kReturnItems[] = {
    {kExtrasState, UiMenuStateMainMenu::kExtras},
    {kOptionsState, UiMenuStateMainMenu::kOptions},
    {kPublisherHubState, UiMenuStateMainMenu::kPublisherHub},
    {kMenuStateMainMenuMultiplayer, UiMenuStateMainMenu::kMultiplayer},
    {59, UiMenuStateMainMenu::kDownloadableContent},
    {60, UiMenuStateMainMenu::kDownloadableContent},
    {kPublisherVideosState, UiMenuStateMainMenu::kPublisherVideos},
};
// The teams whose characters have defaults of their own.
constexpr uint32_t kSurvivorTeamIndex = 4;
constexpr uint32_t kScavengerTeamIndex = 5;

bool SignedInOnline() { return GetUiOnlineServices().ActiveUserSigninState() == UiOnlineServices::kSignedInOnline; }

}  // namespace

UiMenuStateMainMenu::UiMenuStateMainMenu(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateGeneric(id, movieNumber, panelClip), noticeCallback_(this, &UiMenuStateMainMenu::OnContentNoticeClosed) {
  platform::StoreClient::AddEventListener(&UiMenuStateMainMenu::OnStoreEvent, this);
}

// The listener was registered with this object as its user pointer, so the same pair must be
// removed here; otherwise the next store event would call into a destroyed menu.
UiMenuStateMainMenu::~UiMenuStateMainMenu() {
  platform::StoreClient::RemoveEventListener(&UiMenuStateMainMenu::OnStoreEvent, this);
}

void UiMenuStateMainMenu::OnStoreEvent(int32_t event, void* user) {
  if (event != platform::StoreClient::kPersonaStateChange) return;
  static_cast<UiMenuStateMainMenu*>(user)->OnPersonaStateChange();
}

bool UiMenuStateMainMenu::OnEnter(int32_t from, int32_t to) {
  UiOnlineServices& online = GetUiOnlineServices();
  // Both flags are read before the base entry, so Update compares against the state at entry and
  // only a later change forces a new infocast.
  storeLoggedOn = online.IsStoreLoggedOn();
  onlineConnected = online.IsOnlineConnected();
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  ChapterReplayActive = false;
  SelectedChapterIndex = kNoChapter;
  UiFrontEndServices& frontEnd = GetUiFrontEndServices();
  frontEnd.ClearLevelStartFlag();
  frontEnd.SetFrontEndPartActive(false);
  if (Manager() != nullptr) {
    if (UiMenuStateBase* lobby = Manager()->GetState(kMenuStateLobby)) lobby->ReleaseKeptImages();
  }
  RequestInfocast(false);
  online.RequestGameOptions();
  // This may move the selection to continue, so the item to return to has to be applied after it,
  // further down.
  OnSaveOperationDone();
  if (Manager() != nullptr) {
    // The instance may not be there yet when it is made visible: the manager keeps the wish in
    // panelInstanceVisible and returns early while panelInstance is null.
    Manager()->LoadPanelInstance(*this, kHeaderKey);
    Manager()->SetPanelInstanceVisible(*this, true);
  }
  frontEnd.SetInvitesEnabled(true);
  AnnounceNewContent();
  GetMenuManager().ResetUnavailableLoadoutItems();
  ResetUninstalledLoadoutItems();
  RepairMultiplayerSelections();
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  DisplayBreadcrumb(profile != nullptr && profile->GetBreadcrumbFlag());
  EnableItem(kPublisherVideos, false);
  // With -1 the selection SendMenuData made stays. Coming back from options gives kOptions, which
  // replaces it.
  int32_t returnItem = -1;
  for (const ReturnItem& back : kReturnItems)
    if (back.from == from) returnItem = back.item;
  // The save-slot screen serves both continue and new game, so the id alone does not tell which
  // item opened it; the mode OnAccept stored does. With the mode still set, SendMenuData's choice
  // stands.
  if (from == kMenuStateSelectSaveSlot && !SaveSlotContinueMode) returnItem = kNewGame;
  if (returnItem >= 0) {
    SetSelectedIndex(returnItem);
    SetHighlight(returnItem, 0);
  }
  if (profile != nullptr && profile->IsGameComplete()) {
    UiFrontEndServices::SaveSummary save;
    // A slot without a readable summary still gets the message, with 0 as its percentage.
    const bool saved = frontEnd.SaveSlotSummary(profile->GetSaveSlot(), &save);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%d", saved ? static_cast<int32_t>(save.completion) : 0);
    const char* message = Manager() != nullptr ? Manager()->Host().LocalizeString("GameCompleteMessage") : "";
    // The caption only ever gets the number in place of its pattern: it is no format.
    char text[kInfocastBytes] = {};
    ReplaceInString(text, sizeof text, message, "%d", percent);
    if (NotificationDisplayManagerBase* notices = GetNotificationDisplayManager())
      notices->AddMessage(kEveryUser, nullptr, kMessageStyle, text[0] != '\0' ? text : message);
    // Cleared whether or not a notification display took the message, so later entries do not
    // repeat it.
    profile->SetGameComplete(false);
  }
  // The panel is initialized with the final selection, so this has to follow the return item and
  // SendMenuData.
  CallPanel("InitializePanel", {PanelNumber(selectedIndex)});
  GetNumNavItems();
  // Set last: until here a persona change is ignored, so it cannot refresh a panel that is still
  // being set up.
  panelReady = true;
  return true;
}

bool UiMenuStateMainMenu::OnExit(int32_t from, int32_t to) {
  // Cleared before the base exit, so a store event arriving from now on no longer sends data to
  // the panel being left.
  panelReady = false;
  const bool left = UiMenuStateGeneric::OnExit(from, to);
  if (Manager() != nullptr) Manager()->SetPanelInstanceVisible(*this, false);
  return left;
}

void UiMenuStateMainMenu::Update(float /*seconds*/) {
  UiOnlineServices& online = GetUiOnlineServices();
  const bool loggedOn = online.IsStoreLoggedOn();
  const bool connected = online.IsOnlineConnected();
  // The flags are compared every frame but acted on only when one differs, so a steady connection
  // causes no requests. The request is forced, unlike the one made on entry.
  if (loggedOn == storeLoggedOn && connected == onlineConnected) return;
  storeLoggedOn = loggedOn;
  onlineConnected = connected;
  RequestInfocast(true);
}

void UiMenuStateMainMenu::OnSaveOperationDone() { SendMenuData(); }

// Scans the numbered slots for the newest save, looks at the campsite slot separately, sends the
// figures to the panel and then settles whether continue is enabled. Enabling comes after the scan
// because hasSaveGame is rebuilt from false each time.
void UiMenuStateMainMenu::SendMenuData() {
  UiOnlineServices& online = GetUiOnlineServices();
  UiFrontEndServices& frontEnd = GetUiFrontEndServices();
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const uint32_t achievements = profile != nullptr ? online.CountUnlockedAchievements() : 0;
  hasSaveGame = false;
  int32_t newest = -1;
  UiFrontEndServices::SaveSummary best;
  for (int32_t slot = 1; slot <= kLastNumberedSlot; ++slot) {
    UiFrontEndServices::SaveSummary save;
    if (!frontEnd.SaveSlotSummary(slot, &save)) continue;
    hasSaveGame = true;
    // While newest is negative, best holds no save and must not be compared. With timestamps 50,
    // 80 and 80 in slots 1 to 3, slot 2 wins.
    if (newest < 0 || save.timestamp > best.timestamp) {  // the earlier slot keeps a tie
      newest = slot;
      best = save;
    }
  }
  const char* location = nullptr;
  if (newest >= 0) location = best.location;
  // The campsite save counts as a save and can supply the place shown, but it never becomes
  // newest, so the profile's slot is not pointed at it here. With a campsite save alone, continue
  // is enabled and the game's title is shown as the place.
  UiFrontEndServices::SaveSummary campsite;
  if (frontEnd.SaveSlotSummary(kCampsiteSaveSlot, &campsite)) {
    hasSaveGame = true;
    if (newest >= 0 && campsite.timestamp > best.timestamp) location = campsite.location;
  }
  if (newest < 0) location = Manager() != nullptr ? Manager()->Host().LocalizeString("Game_Title") : "Game_Title";
  // The profile is written only when the slot differs; without this test each refresh of the menu
  // would request another profile save.
  if (newest >= 0 && profile != nullptr && newest != profile->GetSaveSlot()) {
    profile->SetSaveSlot(newest);
    GetUiGameServices().RequestProfileSave(kMenuDataProfileSave);
  }
  CallPanel("SetMenuData", {PanelNumber(static_cast<int32_t>(achievements)),
                            PanelNumber(static_cast<int32_t>(frontEnd.CountContentEntries())),
                            PanelNumber(static_cast<int32_t>(online.OnlineFriendCount())), flashkit::Value(hasSaveGame),
                            flashkit::Value(location != nullptr ? location : "")});
  if (hasSaveGame) {
    EnableItem(kContinue, true);
    SetSelectedIndex(kContinue);
  } else {
    // The selection leaves continue before the item is disabled, so it does not rest on an item
    // that OnAccept would refuse.
    if (selectedIndex == kContinue) SetSelectedIndex(kNewGame);
    EnableItem(kContinue, false);
  }
  SetHighlight(selectedIndex, 0);
}

// Keeps the flag that IsNavItemAccessible reads and tells the panel the same, so the two stay in
// step. The item indexes itemDisabled_ directly and must lie in 0 to kItemCount - 1.
void UiMenuStateMainMenu::EnableItem(int32_t item, bool enabled) {
  itemDisabled_[item] = !enabled;
  CallPanel(enabled ? "OnEnable" : "OnDisable", {PanelNumber(item)});
}

bool UiMenuStateMainMenu::IsNavItemAccessible(int32_t index) {
  // An index outside the item list, such as -1 for no selection, must not reach the array; the
  // base class answers for it.
  if (index >= 0 && index < kItemCount && itemDisabled_[index]) return false;
  return UiMenuStateGeneric::IsNavItemAccessible(index);
}

void UiMenuStateMainMenu::LogHighlight() const {
  Log("MenuState: %s highlights item %d \"%s\"", GetMenuStateEntry(Id()).name, selectedIndex, ItemLabel(selectedIndex));
}

// Navigate has already moved selectedIndex once when this is called. Down from item 7 lands on the
// disabled item 8, and one more Navigate gives 9. The count of tries bounds the loop when the list
// wraps, and a Navigate that cannot move ends it early.
bool UiMenuStateMainMenu::SkipDisabledItems(int32_t code, bool repeat, int32_t before) {
  for (int32_t tried = 0; tried < kItemCount && !IsNavItemAccessible(selectedIndex); ++tried)
    if (!Navigate(code, repeat)) break;
  // Restoring the old index makes the result false, so the callers play no sound and take no lock
  // for a move that led nowhere.
  if (!IsNavItemAccessible(selectedIndex)) SetSelectedIndex(before);
  return selectedIndex != before;
}

void UiMenuStateMainMenu::ShowMessage(const char* key) { ShowMenuMessage(*this, key); }

void UiMenuStateMainMenu::OnAccept(int32_t /*value*/) {
  // The selection can rest on a disabled item for reasons other than the keys, so access is
  // checked again before anything is played or opened.
  if (!IsNavItemAccessible(selectedIndex)) return;
  PlayMenuSound(kMenuSoundSelect);
  Log("MenuState: %s takes item %d \"%s\"", GetMenuStateEntry(Id()).name, selectedIndex, ItemLabel(selectedIndex));
  UiOnlineServices& online = GetUiOnlineServices();
  switch (selectedIndex) {
    case kContinue:
    case kNewGame:
      // Written for both items, so a mode left over from an earlier continue cannot turn a new
      // game into a load.
      SaveSlotContinueMode = selectedIndex == kContinue;
      RequestScreen(kMenuStateSelectSaveSlot);
      return;
    case kMultiplayer:
      // The sign-in message applies only when there is an online layer; without one, the session
      // check below decides and reports.
      if (online.IsOnlineLayerPresent() && !SignedInOnline()) return ShowMessage("Error_not_signed_in");
      if (RequireNetworkSession(*this, true)) RequestScreen(kMenuStateMainMenuMultiplayer);
      return;
    case kExtras: RequestScreen(kExtrasState); return;
    case kOptions: RequestScreen(kOptionsState); return;
    case kAchievements: online.OpenStoreOverlay(UiOnlineServices::StorePage::kAchievements); return;
    case kDownloadableContent:
      if (online.IsOnlineLayerPresent() && !SignedInOnline()) return ShowMessage("Error_not_signed_in_DLC");
      online.OpenStoreOverlay(UiOnlineServices::StorePage::kGameStorePage);
      return;
    case kPublisherHub:
      // The checks stop at the first refusal, so the player gets one message instead of two.
      if (RequireSignedIn(*this, true) && RequireOnlineService(*this)) RequestScreen(kPublisherHubState);
      return;
    case kPublisherVideos: RequestScreen(kPublisherVideosState); return;
    case kBenchmark: GetUiFrontEndServices().StartBenchmark(); return;
    case kQuit: GetUiGameServices().RequestQuit(); return;
    default: return;
  }
}

void UiMenuStateMainMenu::OnButtonDown(int32_t code, int32_t value) {
  // Sent before the left and right codes are dropped, so they too count as activity against the
  // idle drift.
  if (EventManager* events = GetEventManager()) events->BroadcastByName(kIdleDriftEvent, nullptr, 0, nullptr, 0);
  if (code == kMenuCodeLeft || code == kMenuCodeRight) return;
  // Navigate changes selectedIndex in place, so the old value is kept for undoing the move and for
  // seeing whether anything changed.
  const int32_t before = selectedIndex;
  if (Navigate(code, false) && SkipDisabledItems(code, false, before)) {
    LockInput(kMainMenuPressLockSeconds);
    PlayMenuSound(kMenuSoundMove);
    LogHighlight();
  }
  // The direction is -1 for up and 1 for down; places that set the selection without a move pass
  // 0. An unchanged selection sends nothing to the panel.
  if ((code == kMenuCodeUp || code == kMenuCodeDown) && selectedIndex != before)
    SetHighlight(selectedIndex, code == kMenuCodeUp ? -1 : 1);
  if (code == kMenuCodeSelect) OnAccept(value);
}

// The same steps as a press, but with the repeat codes and a lock of 0.1 seconds in place of 0.3,
// so a held key can step faster than the first press allows. Select has no repeat handling here.
void UiMenuStateMainMenu::OnButtonRepeat(int32_t code, int32_t /*value*/) {
  if (code == kMenuCodeLeftRepeat || code == kMenuCodeRightRepeat) return;
  const int32_t before = selectedIndex;
  if (Navigate(code, true) && SkipDisabledItems(code, true, before)) {
    LockInput(kMainMenuRepeatLockSeconds);
    PlayMenuSound(kMenuSoundMove);
    LogHighlight();
  }
  if ((code == kMenuCodeUpRepeat || code == kMenuCodeDownRepeat) && selectedIndex != before)
    SetHighlight(selectedIndex, code == kMenuCodeUpRepeat ? -1 : 1);
}

void UiMenuStateMainMenu::PlayMenuSound(int32_t kind) {
  switch (kind) {
    case kMenuSoundMove: PlayGlobalSound(kMainMenuMoveWord); return;
    case kMenuSoundSelect: PlayGlobalSound(kMainMenuAcceptWord); return;
    case kMenuSoundBack: PlayGlobalSound(kMainMenuBackWord); return;
    default: UiMenuStateGeneric::PlayMenuSound(kind); return;
  }
}

void UiMenuStateMainMenu::RequestInfocast(bool force) {
  const int32_t language = GetCurrentLanguage();
  if (language == kLanguageArabic) return;
  GetUiOnlineServices().RequestInfocast(language, force, this);
}

void UiMenuStateMainMenu::OnInfocastResult(int32_t result, const char* const* entries, uint32_t count) {
  if (ActiveMovie() == nullptr) return;  // the request outlives the panel
  infocastText[0] = '\0';
  if (result == UiOnlineServices::kInfocastSucceeded) {
    JoinInfocastEntries(entries, count, kInfocastSeparator, infocastText, kInfocastBytes);
  } else {
    const char* key = result == UiOnlineServices::kInfocastPlayerOffline ? "MainMenu_Infocast_PlayerOfflineMessage"
                                                                          : "MainMenu_Infocast_DefaultMessage";
    const char* text = Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key;
    CopyUtf8Truncated(infocastText, kInfocastBytes, text);
  }
  // Overrides whatever was built above, a successful result included. The flag is the one from
  // entry or the last Update, not a fresh query.
  if (!storeLoggedOn) std::snprintf(infocastText, kInfocastBytes, " ");
  StartInfocast(infocastText);
}

void UiMenuStateMainMenu::OnPersonaStateChange() {
  if (panelReady) OnSaveOperationDone();
}

// The profile must exist and the entry must be below ContentCount; AnnounceNewContent checks both
// before calling, and nothing is checked here.
bool UiMenuStateMainMenu::IsNewContent(uint32_t entry) const {
  const PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const UiContentRow& content = GlobalUiInfo::Current().Content(entry);
  return !profile->IsContentAnnounced(entry) &&
         GetUiOnlineServices().IsContentAvailable(content.packMask.Get(), content.featureMask);
}

void UiMenuStateMainMenu::AnnounceNewContent() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  if (profile == nullptr || !info.IsValid()) return;
  // Only the last notice carries the callback, so the profile is saved once they are all read.
  uint32_t notices = 0;
  // Counting first lets the second pass recognize the last notice. With three new entries the
  // count falls 3, 2, 1, 0, and the third message gets the callback.
  for (uint32_t entry = 0; entry < info.ContentCount(); ++entry)
    if (IsNewContent(entry)) ++notices;
  for (uint32_t entry = 0; entry < info.ContentCount() && notices != 0; ++entry) {
    if (!IsNewContent(entry)) continue;
    --notices;
    QueueMenuMessage(GetLocalizedStringByKey(info.Content(entry).stringId), notices == 0 ? &noticeCallback_ : nullptr);
    // Marked as soon as its notice is queued, so another entry into the menu does not queue it
    // again while the notice is waiting.
    profile->SetContentAnnounced(entry);
  }
}

void UiMenuStateMainMenu::OnContentNoticeClosed(int /*answer*/, int /*user*/) {
  GetUiGameServices().RequestProfileSave(kMenuDataProfileSave);
}

void UiMenuStateMainMenu::RepairMultiplayerSelections() {
  PlayerProfile* profile = PlayerProfileManager::FindCurrentProfile();
  const LoadoutBlock* stored = profile != nullptr ? profile->GetLoadoutData() : nullptr;
  if (stored == nullptr) return;
  // The changes go into a copy, so the stored block stays as it was for the comparison at the end.
  LoadoutBlock repaired = *stored;
  UiOnlineServices& online = GetUiOnlineServices();
  for (uint32_t team = 0; team < kLoadoutTeams; ++team) {
    const RosterCharacter* character =
        FindRosterCharacterByName(static_cast<int32_t>(team), static_cast<uint32_t>(repaired.characters[team]), true);
    // A name the roster does not know is left alone; only a known character whose content is
    // unavailable is replaced.
    if (character == nullptr || online.IsContentAvailable(character->packMask, character->featureMask)) continue;
    // Teams other than the two below fall back to 0, as they have no named default.
    uint32_t fallback = 0;
    if (team == kSurvivorTeamIndex) fallback = NameHash("", "olvek_mp").Value();
    if (team == kScavengerTeamIndex) fallback = NameHash("", "scavenger_den_mp").Value();
    repaired.characters[team] = static_cast<int32_t>(fallback);
  }
  // An unchanged block is not written back, so entering the menu with valid characters leaves the
  // profile untouched.
  if (!repaired.SameAs(*stored)) profile->SetLoadoutBlock(repaired, true);
}

}  // namespace zyn
