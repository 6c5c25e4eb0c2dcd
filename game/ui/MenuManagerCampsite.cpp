// The campsite screen: the skills, fast-travel and salvage panels chosen by tab and by
// cycling past locked ones, their full-screen show, the tutorial and broken-weapon popups,
// and fast travel a tenth of a second after it is asked for.
#include <cstdint>
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/script/variables/PersistentVariableStore.h"
#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundOwner.h"
#include "game/components/families/CheckpointFamily.h"
#include "game/player/Player.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/utilities/UiText.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/map/WorldMap.h"
#include "platform/flash/KitValue.h"

namespace zyn {
namespace {

using flashkit::Value;

constexpr int32_t kPanelCount = 3;
constexpr float kTravelDelaySeconds = 0.1f;
/// The inputs that confirm a campsite popup, tested in this order.
constexpr int32_t kPopupConfirmInputs[] = {268, 267, 291, 290};
/// Frames the broken-weapon popup stays after its upgrade, and the category's zoom delay.
constexpr int32_t kUpgradeShownFrames = 30;
constexpr int32_t kCategoryZoomFrames = 3;
constexpr int32_t kTutorialShownFrames = 30;
// The campsite tutorial mode that guides the player through the panels.
constexpr int32_t kGuidedTutorialMode = 2;
/// The input action the tutorial popup's close resets.
constexpr int32_t kPopupResetAction = 17;
/// The menu sound of a skill category opening.
constexpr uint32_t kCategorySoundEntry = 9;

enum PopupCounter : uint32_t { kAfterUpgrade, kBeforeUpgrade, kTutorialCounter };

void Highlight(IScaleformMovieInstance* tab, bool on) {
  if (tab != nullptr) tab->Invoke(on ? "_root.HighlightOn" : "_root.HighlightOff", nullptr, nullptr, 0, "");
}

void SendNumberEvent(const HudPlayerRecord& record, const char* name, int32_t number) {
  if (EventManager* events = GetEventManager())
    events->SendByName(name, record.player != nullptr ? record.player->instance : nullptr, sizeof number, &number, 0);
}

}  // namespace

// A lock is a global boolean in the persistent store, found through the symbol the global UI info
// gives for it. Symbol 0 means there is no variable to read, and the lock then counts as open.
bool MenuManagerImpl::IsCampsiteLocked(uint32_t lock) {
  const uint16_t symbol = GlobalUiInfo::Current().CampsiteLockSymbol(lock);
  if (symbol == 0) return false;
  return GetPersistentVariableStore().Get(PersistentTable::kBool, PersistentVariableKey::Global(symbol)) != 0;
}

// The travel panel is also locked while fast travel is not available, whatever its variable says.
// A number other than skills or travel is treated as salvage.
bool MenuManagerImpl::IsPanelLocked(const HudPlayerRecord& record, int32_t panel) {
  switch (panel) {
    case kCampsitePanelSkills: return IsCampsiteLocked(kCampsiteLockSkills);
    case kCampsitePanelTravel: return IsCampsiteLocked(kCampsiteLockTravel) || !record.fastTravelAvailable;
    default: return IsCampsiteLocked(kCampsiteLockSalvage);
  }
}

uint32_t* MenuManagerImpl::CampsitePanelMovie(HudPlayerRecord& record, int32_t panel) {
  switch (panel) {
    case kCampsitePanelSkills: return &record.skillsPanel;
    case kCampsitePanelTravel: return &record.travelPanel;
    default: return &record.salvagePanel;
  }
}

// Chooses the panel and lights its tab but loads nothing; UpdateCampsitePanels must follow to
// bring up the movie. A number out of range wraps: with fast travel, 3 becomes 0 and -1 becomes 2.
void MenuManagerImpl::SetCampsitePanel(uint32_t player, int32_t panel) {
  HudPlayerRecord& record = GetPlayerHud(player);
  if (panel == record.campsitePanel) return;
  const bool travel = record.fastTravelAvailable;
  const int32_t count = travel ? kPanelCount : kPanelCount - 1;
  // Without fast travel only two positions exist, so salvage (2) is folded to 1 for the wrap and
  // unfolded afterwards: 2 goes to 1 and back to 2, -1 to 1 and then 2, and 3 to 0. Unfolded, a
  // request for salvage would be above the last position and wrap to skills.
  if (!travel && panel == kCampsitePanelSalvage) panel = kCampsitePanelTravel;
  if (panel > count - 1) panel = 0;
  if (panel < 0) panel = count - 1;
  // Without fast travel the second panel is the salvage one.
  if (!travel && panel == kCampsitePanelTravel) panel = kCampsitePanelSalvage;
  record.campsitePanel = panel;
  IScaleformMovieInstance* skills = Live(record.skillsTab);
  IScaleformMovieInstance* salvage = Live(record.salvageTab);
  if (skills == nullptr || salvage == nullptr) return;
  IScaleformMovieInstance* travelTab = Live(record.travelTab);
  Highlight(salvage, panel == kCampsitePanelSalvage);
  if (record.travelDisabled) return;
  Highlight(skills, panel == kCampsitePanelSkills);
  Highlight(travelTab, panel == kCampsitePanelTravel);
}

// Steps on until an unlocked panel turns up, three times at most, so a step of 1 or -1 goes full
// circle and tries the current panel last. From salvage, step 1 gives 3 % 3 = 0, skills; from
// skills, step -1 gives -1, which becomes 2, salvage.
void MenuManagerImpl::CycleCampsitePanel(uint32_t player, int32_t step) {
  HudPlayerRecord& record = GetPlayerHud(player);
  if (record.travelDisabled) return;
  int32_t candidate = record.campsitePanel % kPanelCount;
  bool found = false;
  for (int32_t tries = 0; tries < kPanelCount && !found; ++tries) {
    const int32_t sum = candidate + step;
    candidate = sum < 0 ? kPanelCount - 1 : sum % kPanelCount;
    found = !IsPanelLocked(record, candidate);
  }
  // With every panel locked the choice falls back to skills, although ShowCampsiteFullScreen will
  // refuse to show it while its lock is set.
  if (!found) candidate = kCampsitePanelSkills;
  if (candidate == kCampsitePanelTravel && !record.fastTravelAvailable) candidate = kCampsitePanelSalvage;
  record.campsitePanel = candidate;
  UpdateCampsitePanels(player);
}

void MenuManagerImpl::ShowCampsitePanelContent(HudPlayerRecord& record) {
  IScaleformMovieInstance* movie = Live(*CampsitePanelMovie(record, record.campsitePanel));
  if (movie == nullptr) return;
  switch (record.campsitePanel) {
    case kCampsitePanelSkills: movie->Invoke("_root.ShowSkills", nullptr, nullptr, 0, ""); break;
    case kCampsitePanelTravel: {
      const Value args[] = {Value(false), Value(false)};
      movie->Invoke("_root.ShowFastTravel", nullptr, args, 2, "");
      break;
    }
    default: movie->Invoke("_root.ShowSalvage", nullptr, nullptr, 0, ""); break;
  }
}

// Keeps at most one panel movie: the other two are released before the chosen one loads. When the
// chosen one is already live, the call only refreshes the tab highlights and sends no event.
void MenuManagerImpl::UpdateCampsitePanels(uint32_t player) {
  HudPlayerRecord& record = GetPlayerHud(player);
  const int32_t panel = record.campsitePanel;
  for (int32_t other = 0; other < kPanelCount; ++other)
    if (other != panel) Release(*CampsitePanelMovie(record, other));
  Highlight(Live(record.skillsTab), panel == kCampsitePanelSkills);
  Highlight(Live(record.salvageTab), panel == kCampsitePanelSalvage);
  if (record.fastTravelAvailable) Highlight(Live(record.travelTab), panel == kCampsitePanelTravel);

  uint32_t& slot = *CampsitePanelMovie(record, panel);
  if (Live(slot) != nullptr) return;
  static constexpr const char* kPanelEvents[] = {"uiplus_campsite_skill_on", "uiplus_campsite_travel_on",
                                                 "uiplus_campsite_craft_on"};
  static constexpr int32_t kPanelMovies[] = {kHudMovieSkillsPanel, kHudMovieTravelPanel, kHudMovieSalvagePanel};
  const uint32_t anchors[] = {record.skillsAnchor, record.travelAnchor, record.salvageAnchor};
  SendHudEvent(record, kPanelEvents[panel]);
  IScaleformMovieInstance* movie = LoadPlayerMovie(kPanelMovies[panel], record.player, anchors[panel]);
  if (movie == nullptr) return;
  // Must be stored before ShowCampsiteFullScreen runs below, because ShowCampsitePanelContent
  // finds the movie through this slot.
  slot = movie->Id();
  if (panel == kCampsitePanelTravel) {
    GetWorldMap().Open(record.player != nullptr ? record.player->instance : nullptr, movie, WorldMap::kModeFastTravel);
    RequestHeightmap(player, true);
  }
  if (record.campsiteFullScreen) ShowCampsiteFullScreen(player);
  // True means locked, in the order skills, travel, salvage. With no lock set but no fast travel,
  // the movie gets false, true, false.
  const Value locks[] = {Value(IsPanelLocked(record, kCampsitePanelSkills)),
                         Value(IsPanelLocked(record, kCampsitePanelTravel)),
                         Value(IsPanelLocked(record, kCampsitePanelSalvage))};
  movie->Invoke("_root.InitPanelAvailability", nullptr, locks, 3, "");
}

void MenuManagerImpl::SetCampsiteTabsVisible(HudPlayerRecord& record, bool visible) {
  for (uint32_t* tab : {&record.skillsTab, &record.travelTab, &record.salvageTab, &record.worldMap})
    if (IScaleformMovieInstance* movie = Live(*tab)) movie->SetVariable("_root._visible", Value(visible), "");
}

// Returns false and changes nothing when the current panel's lock variable is set;
// fastTravelAvailable plays no part here. The panel movie has to be live already, or
// ShowCampsitePanelContent shows nothing.
bool MenuManagerImpl::ShowCampsiteFullScreen(uint32_t player) {
  HudPlayerRecord& record = GetPlayerHud(player);
  if (IsCampsiteLocked(record.campsitePanel == kCampsitePanelSkills   ? kCampsiteLockSkills
                       : record.campsitePanel == kCampsitePanelTravel ? kCampsiteLockTravel
                                                                      : kCampsiteLockSalvage))
    return false;
  record.campsiteFullScreen = true;
  SendHudEvent(record, "uiplus_campsite_fullscreen_on");
  SetCampsiteTabsVisible(record, false);
  SetupCampsiteView(player, record.campsitePanel);
  ShowCampsitePanelContent(record);
  return true;
}

void MenuManagerImpl::HideCampsiteFullScreen(uint32_t player) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.campsiteFullScreen = false;
  SendNumberEvent(record, "uiplus_campsite_fullscreen_off", record.campsitePanel);
  SetCampsiteTabsVisible(record, true);
}

// Only notes the request; UpdateCampsite carries it out. A second request during the wait replaces
// the destination and the target but does not restart the timer. A null destination is stored as
// an empty one, which UpdateCampsite drops.
void MenuManagerImpl::RequestFastTravel(uint32_t player, const char* destination, uint32_t targetIntroId) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.travelPending = true;
  CopyStringTruncated(record.travelDestination, destination == nullptr ? "" : destination,
                      HudPlayerRecord::kTravelDestinationSize);
  travelRequested_ = true;
  travelTarget_ = targetIntroId;
}

// Activates the checkpoint only when both the target and the player are found. The target's id is
// returned either way, so the result does not tell whether it worked.
uint32_t MenuManagerImpl::CompleteTravel(uint32_t player) {
  travelRequested_ = false;
  Instance* target = FindInstanceByIntroID(travelTarget_);
  Instance* self = FindInstanceByIntroID(player);
  if (target != nullptr && self != nullptr) ActivateCheckpoint(*target, self, true, false);
  return travelTarget_;
}

void MenuManagerImpl::ReadCampsiteTutorials(uint32_t player) {
  HudPlayerRecord& record = GetPlayerHud(player);
  record.campsiteTutorial = VariableRef("global.campsite_tutorial_show").GetBool();
  record.salvageTutorial = VariableRef("global.Basecamp_SalvagePanel_ShowTutorial").GetBool();
  record.skillTutorial = VariableRef("global.Basecamp_SkillPanel_ShowTutorial").GetBool();
  record.travelTutorial = VariableRef("global.Basecamp_TravelPanel_ShowTutorial").GetBool();
  record.guidedTutorial = VariableRef("global.campsite_tutorial_mode").GetInt() == kGuidedTutorialMode;
  record.tutorialDone = false;
  // The tutorial popup cannot be confirmed until StepCampsitePopup has lowered this to 0.
  record.popupCounters[kTutorialCounter] = kTutorialShownFrames;
}

// Lowers the counters, looks for a confirmation and acts on it. A broken-weapon popup takes two
// confirmations, one to perform the upgrade and a later one to close; the tutorial popup takes
// one, which also opens a panel. Until the skills and salvage tabs are both live nothing moves,
// the counters included.
void MenuManagerImpl::StepCampsitePopup(HudPlayerRecord& record) {
  if (!record.campsitePopup || Live(record.salvageTab) == nullptr || Live(record.skillsTab) == nullptr) return;
  int32_t* counters = record.popupCounters;
  auto lower = [](int32_t& counter) { counter = counter > 0 ? counter - 1 : 0; };
  if (record.upgradePerformed)
    lower(counters[kAfterUpgrade]);
  else
    lower(counters[kBeforeUpgrade]);
  lower(counters[kTutorialCounter]);
  // A close request confirms without any input. The inputs are read only when there is a player
  // and no notification is showing, while the request is not held back by a notification.
  bool confirm = closePopupRequest_;
  const NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
  const bool notificationShown = notifications != nullptr && notifications->Current() != nullptr;
  if (!confirm && record.player != nullptr && !notificationShown) {
    UiGameServices& game = GetUiGameServices();
    for (int32_t input : kPopupConfirmInputs)
      if (game.IsInputDown(record.player->GetInputDeviceIndex(), input)) {
        confirm = true;
        break;
      }
  }
  if (!confirm) return;
  // The request is used up even when a counter below still refuses it, so one that comes too early
  // is lost. An input that is still down is simply read again at the next step.
  closePopupRequest_ = false;
  const uint32_t player = record.playerInstanceId;
  if (record.brokenWeaponPopup) {
    if (record.upgradePerformed) {
      if (counters[kAfterUpgrade] != 0) return;
      SendHudEvent(record, "uiplus_campsite_brokenweapon_popup_close");
      record.campsitePopup = false;
    } else if (counters[kBeforeUpgrade] == 0) {
      // The counter is lowered before it is tested, so from 30 the 30th step after the upgrade is
      // the first that can close the popup.
      counters[kAfterUpgrade] = kUpgradeShownFrames;
      record.upgradePerformed = true;
      SendHudEvent(record, "uiplus_campsite_brokenweapon_perform_upgrade");
    }
    return;
  }
  if (counters[kTutorialCounter] != 0) return;
  SendHudEvent(record, "uiplus_campsite_tutorial_close");
  // When several tutorials are flagged, skills win over salvage and salvage over travel.
  // SetCampsitePanel still turns travel into salvage when there is no fast travel.
  const int32_t panel = record.skillTutorial     ? kCampsitePanelSkills
                        : record.salvageTutorial ? kCampsitePanelSalvage
                        : record.travelTutorial  ? kCampsitePanelTravel
                                                 : kCampsitePanelSkills;
  SetCampsitePanel(player, panel);
  UpdateCampsitePanels(player);
  ShowCampsiteFullScreen(player);
  if (record.skillTutorial || record.salvageTutorial) {
    // UpdateCampsite counts this down before it steps the popup, so the 3 becomes 2, 1 and 0 over
    // the next three calls and the zoom event goes out on the third.
    record.categoryZoomCountdown = kCategoryZoomFrames;
    record.campsiteCategoryOpen = true;
    IScaleformMovieInstance* panelMovie = Live(record.skillTutorial ? record.skillsPanel : record.salvagePanel);
    if (panelMovie != nullptr)
      panelMovie->Invoke(record.skillTutorial ? "_root.SelectSkillCategory" : "_root.SelectUpgradeCategory", nullptr,
                         nullptr, 0, "");
    if (record.skillTutorial) {
      SoundHandle played;  // the sound plays on; nothing holds it
      PlayMenuSoundEntry(&played, kCategorySoundEntry);
    }
  }
  GetUiGameServices().ResetInputActionType(kPopupResetAction);
  record.campsitePopup = false;
}

void MenuManagerImpl::UpdateCampsite(HudPlayerRecord& record) {
  if (record.categoryZoomCountdown > 0 && --record.categoryZoomCountdown == 0) {
    SendHudEvent(record, "uiplus_campsite_open_category_zoom_in");
    if (record.salvageTutorial)
      if (EventManager* events = GetEventManager()) {
        const uint8_t skip = 1;
        events->SendByName("uiplus_campsite_salvage_tutorial_skip", nullptr, sizeof skip, &skip, 0);
      }
  }
  StepCampsitePopup(record);
  if (!record.travelPending) return;
  record.travelTimer += GetFlashUiHooks().GameFrameUnits() * kSecondsPerFrameUnit;
  // The delay must be exceeded, not just reached. In steps of 0.04 s the timer reads 0.04, 0.08
  // and 0.12, so the travel starts on the third call.
  if (record.travelTimer <= kTravelDelaySeconds) return;
  // The request and its timer are cleared before the destination is looked at, so an empty
  // destination ends the request instead of coming back every frame, and the next one starts from
  // zero.
  record.travelPending = false;
  record.travelTimer = 0.0f;
  if (record.travelDestination[0] == '\0') return;
  SetTravelRegionVariables(record);
  mapMarker_.Release();
  GetUiGameServices().FastTravel(record.travelDestination, travelTarget_);
}

}  // namespace zyn
