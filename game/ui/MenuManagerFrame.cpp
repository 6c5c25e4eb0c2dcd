// The menu manager's once-a-frame driver of the local player's movies, and the requests for
// player movies that the game flow, graphs, scripts and the player code make: most wait for
// the next pass of the pending movies, a few open at once.
#include <algorithm>
#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/render/vision/VisionMode.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/hud/HudAimCounters.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/map/WorldMap.h"
#include "game/ui/notify/NotificationDisplayManager.h"
#include "platform/flash/MovieView.h"

namespace zyn {
namespace {

constexpr uint32_t kHudLineSize = 512;
constexpr int32_t kFirstRequestableMovie = 13, kLastRequestableMovie = 90;
constexpr int32_t kStatusButtonInput = 204;
constexpr int32_t kStatusOpenFrames = 5;
constexpr int32_t kCinematicHoldFrames = 15;
// RequestPlayerMovie sets the record's count to 0, and it rises only while the status menu's movie
// is live: 1, 2, then 3, which turns it into -1, meaning no request is running.
constexpr int32_t kStatusRequestSettleFrames = 3;
constexpr int32_t kCampsiteCloseDelayFrames = 3;
// One frame unit is a thirtieth of a second, so a frame of 2 units lasts 2 / 30, about 0.067 s.
constexpr float kFrameUnitsPerSecond = 30.0f;
/// The movie-slot flag a cinematic sets, and the slots it leaves alone or clears again.
constexpr uint32_t kCinematicSlotFlag = 1u << 2;
constexpr uint32_t kCinematicKeptSlot = 7;
constexpr uint32_t kCinematicClearedSlots[] = {1, 3, 11};
constexpr int32_t kStatusOpenLevelTutorial = 4, kStatusOpenLevelShort = 3;
constexpr char kTutorialVariable[] = "intutorialmode";
constexpr char kBackOverrideVariable[] = "allowBackButtonOverride";
/// What the marker movie tells of its arrows, in the order of the record's marker margins.
constexpr const char* kCompassMeasures[] = {
    "_root.GetDistanceFromCenterToUpArrowTip", "_root.GetDistanceFromCenterToRightArrowTip",
    "_root.GetWaypointDistanceFromCenterToUpArrowTip", "_root.GetWaypointDistanceFromCenterToRightArrowTip"};
static_assert(sizeof kCompassMeasures / sizeof kCompassMeasures[0] == HudPlayerRecord::kMarkerMarginCount);
/// The campsite panels, in the order they open.
constexpr int32_t kCampsitePanels[] = {kHudMovieCampsiteSalvageTab, kHudMovieWorldMap, kHudMovieCampsiteExtra,
                                       kHudMovieCampsiteSkillsTab, kHudMovieCampsiteTravelTab};

// Adds up the calls in both directions between game and movies. Nothing is reset here, so
// CountFrame is given a running total and not the calls of one frame.
uint64_t MovieCallsSoFar() {
  const flashkit::KitCounters& kit = flashkit::GetKitCounters();
  return kit.invokes + kit.variableSets + kit.variableGets + kit.callsFromMovies;
}

}  // namespace

void MenuManagerImpl::SendHudEvent(const HudPlayerRecord& record, const char* name) {
  if (EventManager* events = GetEventManager())
    events->SendByName(name, record.player != nullptr ? record.player->instance : nullptr, 0, nullptr, 0);
}

bool MenuManagerImpl::InTutorialWithBackOverride(const HudPlayerRecord& record) {
  if (record.player == nullptr) return false;
  UiGameServices& game = GetUiGameServices();
  return game.ScriptVariable(*record.player, kTutorialVariable) &&
         game.ScriptVariable(*record.player, kBackOverrideVariable);
}

// Returns the movie already live in the slot, or loads one and stores its id, 0 when loading
// fails. Ids that share a slot also share its movie: asking for one while the other is open
// returns the open one, so a caller that needs a fresh movie releases the slot first. An id
// without a slot gives null.
IScaleformMovieInstance* MenuManagerImpl::OpenRecordMovie(HudPlayerRecord& record, int32_t movieId) {
  uint32_t* slot = record.MovieSlot(movieId);
  if (slot == nullptr) return nullptr;
  if (IScaleformMovieInstance* movie = Live(*slot)) return movie;
  IScaleformMovieInstance* movie = LoadPlayerMovie(movieId, record.player, record.playerInstanceId);
  *slot = movie != nullptr ? movie->Id() : 0;
  return movie;
}

bool MenuManagerImpl::HasRecordMovie(HudPlayerRecord& record, int32_t movieId) {
  uint32_t* slot = record.MovieSlot(movieId);
  return slot != nullptr && Live(*slot) != nullptr;
}

void MenuManagerImpl::ReleaseRecordMovie(HudPlayerRecord& record, int32_t movieId) {
  if (uint32_t* slot = record.MovieSlot(movieId)) Release(*slot);
}

// Opens at once, without the busy test, the pending flags or the events that RequestPlayerMovie
// applies to some movies.
void MenuManagerImpl::OpenHudMovie(uint32_t playerInstanceId, int32_t movieId) {
  OpenRecordMovie(GetPlayerHud(playerInstanceId), movieId);
}

void MenuManagerImpl::CloseHudMovie(uint32_t playerInstanceId, int32_t movieId) {
  ReleaseRecordMovie(GetPlayerHud(playerInstanceId), movieId);
}

void MenuManagerImpl::Update() {
  UpdateFrame(records_[0].playerInstanceId);
  // Counted after the frame's work, so the calls made by this update are included.
  statistics_.CountFrame(MovieCallsSoFar());
}

void MenuManagerImpl::UpdateFrame(uint32_t) {
  ProcessLoadedUnits();
  ClosePendingHudElements();
  UpdatePlayerMovies();
  UpdateLoadingScreen();
}

void MenuManagerImpl::ProcessLoadedUnits() { groups_.CompletePendingLoads(); }

// Drives the first record only, and does nothing while it has no player or is busy; its delays and
// timers stand still for that time too.
void MenuManagerImpl::UpdatePlayerMovies() {
  HudPlayerRecord& record = records_[0];
  if (record.playerInstanceId == 0 || record.busy) return;
  const float frameScale = GetFlashUiHooks().GameFrameUnits();
  ScaleformManager& flash = GetScaleformManager();
  if (GetUiGameServices().IsCinematicActive()) {
    if (!record.cinematicHudHidden) {
      // Marks the HUD as hidden so that the hiding and the layer changes happen once, on the first
      // frame of the cinematic, and not on each one.
      record.cinematicHudHidden = true;
      SetHudVisible(record.playerInstanceId, false);
      flash.SetOtherLayersSuspended(kCinematicKeptSlot, true, kCinematicSlotFlag);
      // Has to come after the call that suspends the other layers, which would otherwise set the
      // flag on these slots again.
      for (uint32_t slot : kCinematicClearedSlots) flash.SetLayerSuspended(slot, false, kCinematicSlotFlag);
    }
    // Set anew on every cinematic frame, so the count starts when the cinematic ends: 14 on the
    // first frame after it, 0 on the fifteenth, when the HUD returns. A cinematic that begins
    // sooner finds the HUD still hidden.
    record.cinematicHold = kCinematicHoldFrames;
  } else if (record.cinematicHudHidden && --record.cinematicHold <= 0) {
    record.cinematicHold = 0;
    record.cinematicHudHidden = false;
    SetHudVisible(record.playerInstanceId, true);
    flash.SetOtherLayersSuspended(kCinematicKeptSlot, false, kCinematicSlotFlag);
  }
  // While the delay runs, only the compass and the pending movies wait; the steps further down go
  // on. From 0.1 s at 2 frame units a frame it falls to about 0.033 and then to 0, and the pending
  // movies are handled on the third frame.
  if (record.hudDelay > 0.0f) {
    record.hudDelay -= frameScale / kFrameUnitsPerSecond;
    if (record.hudDelay < 0.0f) record.hudDelay = 0.0f;
  } else {
    UpdateCompass(record);
    ProcessPendingMovies(record);
  }
  // The record's own step: the save icon's time, the HUD's hide timer, the map marker, the
  // aim, the action prompts, the network game's pop-ups and markers, and the campsite.
  UpdateSaveIcon(frameScale);
  UpdateAim(record);
  UpdateWeaponSelectClose(record, frameScale / kFrameUnitsPerSecond);
  UpdateActionPrompts(record, frameScale / kFrameUnitsPerSecond);
  UpdateNetworkPopups(record);
  UpdatePlayerMarkers(record);
  UpdateCampsite(record);
  if (record.menuShown) GetWorldMap().UpdateStickAndScrollSound();
  mapMarker_.Update();
  if (record.hideTimer > 0.0f) record.hideTimer = std::max(record.hideTimer - frameScale / kFrameUnitsPerSecond, 0.0f);
}

void MenuManagerImpl::UpdateCompass(HudPlayerRecord& record) {
  if (GetUiMatchServices().IsNetworkGame()) return;
  if (!GetVisionMode().IsRunning()) {
    ReleaseRecordMovie(record, kHudMovieMarkers);
    record.displayedMarkers = 0;
    return;
  }
  // The test for a live movie is needed because RequestPlayerMovie releases and reloads the marker
  // movie on each call; without it the movie would be loaded again every frame.
  if (!HasRecordMovie(record, kHudMovieMarkers)) RequestPlayerMovie(record.playerInstanceId, kHudMovieMarkers);
}

// Serves the requests noted by RequestPlayerMovie. A request that cannot be served yet keeps its
// flag and is tried again on the next pass; one that is served loses its flag before the movie is
// opened, so a failed load is not repeated until someone asks again. The order of the steps
// matters, since a later step can serve what an earlier one asked for.
void MenuManagerImpl::ProcessPendingMovies(HudPlayerRecord& record) {
  const bool online = GetUiMatchServices().IsNetworkGame();
  const float frameScale = GetFlashUiHooks().GameFrameUnits();
  // 1. The prompt movie.
  if (record.pendingMovie15 && !HasRecordMovie(record, kHudMoviePrompt) && !record.statusBlocked) {
    record.pendingMovie15 = false;
    OpenRecordMovie(record, kHudMoviePrompt);
  }
  // 2-3. The status button: a press while the status menu is open may close it; a press while
  // it is closed opens it once the countdown runs out, in tutorial mode only.
  const bool statusOpen = HasRecordMovie(record, kHudMovieStatusMenu);
  if (!online && record.player != nullptr &&
      GetUiGameServices().IsInputDown(record.player->GetInputDeviceIndex(), kStatusButtonInput)) {
    if (record.statusButtonArmed) {
      statusOpenCountdown_ = 0;
      if (InTutorialWithBackOverride(record)) {
        ReleaseRecordMovie(record, kHudMovieStatusPanel);
        // Clears all suspension flags of every layer, not just the one a cinematic sets.
        for (uint32_t slot = 0; slot < ScaleformManager::kLayerCount; ++slot)
          GetScaleformManager().SetLayerSuspended(slot, false, ~0u);
      }
    } else {
      // Set again on each pass that finds the button down and lowered to 4 further on in the same
      // pass. Once the button is up it falls to 3, 2, 1 and 0, so the attempt to open comes on the
      // fourth pass after release.
      statusOpenCountdown_ = kStatusOpenFrames;
    }
  }
  if (statusOpen) {
    record.statusButtonArmed = true;
    statusOpenCountdown_ = 0;
  } else if (statusOpenCountdown_ > 0 && --statusOpenCountdown_ == 0) {
    if (InTutorialWithBackOverride(record))
      RequestPlayerMovie(record.playerInstanceId, kHudMovieStatusPanel);
    else
      SendHudEvent(record, "uiplus_status_menu_can_not_open");
    record.statusButtonArmed = false;
  }
  // 4. How far the asked-for status menu opens.
  if (record.pendingStatusOpen && !HasRecordMovie(record, kHudMovieStatusMenu) && !record.statusBlocked) {
    // This step has to stay ahead of step 5: once that has opened the status menu, the condition
    // here fails and the open level would not be set.
    record.pendingStatusOpen = false;
    record.statusOpenLevel = InTutorialWithBackOverride(record) ? kStatusOpenLevelTutorial : kStatusOpenLevelShort;
  }
  // 5. The status movie.
  if (record.pendingStatusMovie && !HasRecordMovie(record, kHudMovieStatusMenu) && !record.statusBlocked) {
    record.pendingStatusMovie = false;
    record.menuShown = OpenRecordMovie(record, kHudMovieStatusMenu) != nullptr;
  }
  // 6. The campsite's micro panels, all at once.
  if (record.pendingCampsitePanels && !record.busy) {
    // The panels open only when none of the five is still live; until then the request stays
    // pending. The loaded event goes out after the last open call, whether or not each movie could
    // be loaded.
    bool anyOpen = false;
    for (int32_t panel : kCampsitePanels) anyOpen = anyOpen || HasRecordMovie(record, panel);
    if (!anyOpen) {
      record.pendingCampsitePanels = false;
      for (int32_t panel : kCampsitePanels)
        if (panel != kHudMovieCampsiteTravelTab || record.campsiteHasPanel22) OpenRecordMovie(record, panel);
      SendHudEvent(record, "uiplus_campsite_micro_panels_loaded");
    }
  }
  // 7. The campsite screen's main movie.
  if (record.pendingMovie25 && record.campsiteMainState == 0 && !record.busy) {
    record.pendingMovie25 = false;
    // The state moves to 1 only when the movie loaded, so after a failure a new request is
    // accepted.
    if (OpenRecordMovie(record, kHudMovieCampsiteMain) != nullptr) record.campsiteMainState = 1;
  }
  // 8. The weapon select: 35 offline, 49 online.
  if (record.pendingHud) {
    record.pendingHud = false;
    OpenRecordMovie(record, online ? kHudMovieWeaponSelectOnline : kHudMovieWeaponSelect);
  }
  // 9. The HUD overlay: opened when missing, else shown again.
  if (record.overlayRequested) {
    record.overlayRequested = false;
    // Must be read before OpenRecordMovie, which returns a movie in both cases; only one that was
    // already there gets its show count raised.
    const bool had = HasRecordMovie(record, kHudMovieAmmoCounter);
    if (IScaleformMovieInstance* overlay = OpenRecordMovie(record, kHudMovieAmmoCounter); overlay != nullptr && had) {
      auto* full = static_cast<ScaleformMovieInstance*>(overlay);
      full->SetShowCount(full->ShowCount() + 1);
    }
  }
  // 10. The main HUD.
  if (record.pendingMovie89) {
    record.pendingMovie89 = false;
    if (OpenRecordMovie(record, kHudMovieMain) != nullptr) GetUiMatchServices().OnMainHudShown();
  }
  // 11. The status request settles once its movie has stood three frames.
  if (record.statusRequestFrames >= 0 && HasRecordMovie(record, kHudMovieStatusMenu) &&
      ++record.statusRequestFrames >= kStatusRequestSettleFrames)
    record.statusRequestFrames = -1;
  // 12. Timers.
  for (float& timer : record.inputBlockTimers)
    if (timer > 0.0f) timer = std::max(timer - frameScale / kFrameUnitsPerSecond, 0.0f);
  // When the countdown reaches 0 the panels and the main movie are released together and the state
  // returns to 0, so the campsite can be asked for again. The 3 / 30 = 0.1 s of HUD delay then
  // holds back the compass and the pending movies.
  if (record.campsiteCloseCountdown > 0 && --record.campsiteCloseCountdown == 0) {
    for (int32_t panel : kCampsitePanels) ReleaseRecordMovie(record, panel);
    ReleaseRecordMovie(record, kHudMovieCampsiteMain);
    record.campsiteMainState = 0;
    record.hudDelay = kCampsiteCloseDelayFrames / kFrameUnitsPerSecond;
  }
}

// Ids outside 13 to 90, and those inside the range without a case here, are ignored. Most cases
// only set a flag for ProcessPendingMovies; the weapon, marker and tutorial movies are replaced at
// once.
void MenuManagerImpl::RequestPlayerMovie(uint32_t playerInstanceId, int32_t movieId) {
  if (movieId < kFirstRequestableMovie || movieId > kLastRequestableMovie) return;
  HudPlayerRecord& record = GetPlayerHud(playerInstanceId);
  UiGameServices& game = GetUiGameServices();
  switch (movieId) {
    case kHudMoviePrompt:
      if (!HasRecordMovie(record, kHudMoviePrompt)) record.pendingMovie15 = true;
      return;
    case kHudMovieStatusPanel:
      if (HasRecordMovie(record, kHudMovieStatusMenu) || HasRecordMovie(record, kHudMovieCampsiteSalvageTab)) return;
      record.pendingStatusOpen = true;
      // Sets the flag that opens the menu itself, while the flag above only decides its open
      // level; the frame count set next starts the settling in step 11.
      RequestPlayerMovie(playerInstanceId, kHudMovieStatusMenu);
      record.statusRequestFrames = 0;
      return;
    case kHudMovieStatusMenu:
      if (HasRecordMovie(record, kHudMovieStatusMenu)) return;
      game.SetCursorCapture(false);
      record.pendingStatusMovie = true;
      return;
    case kHudMovieCampsiteMain:
      if (record.campsiteMainState != 0 || HasRecordMovie(record, kHudMovieCampsiteMain)) return;
      record.pendingMovie25 = true;
      return;
    case kHudMovieCampsiteGroup:
      for (int32_t panel : {kHudMovieCampsiteSalvageTab, kHudMovieWorldMap, kHudMovieCampsiteSkillsTab,
                            kHudMovieCampsiteTravelTab})
        if (HasRecordMovie(record, panel)) return;
      game.SetCursorCapture(false);
      RequestPlayerMovie(playerInstanceId, kHudMovieCampsiteMain);
      record.pendingCampsitePanels = true;
      SendHudEvent(record, "uiplus_campsite_start");
      // Cancels a close that is still counting down, which would otherwise release the newly
      // opened panels.
      record.campsiteCloseCountdown = 0;
      return;
    case kHudMovieWeaponA:
    case kHudMovieWeaponB:
    case kHudMovieWeaponBAlias:
      ReleaseRecordMovie(record, movieId);
      // The old movie is gone by now in either case, so while the record is busy the request
      // leaves the slot empty.
      if (!record.busy) OpenRecordMovie(record, movieId);
      return;
    case kHudMovieWeaponSelect:
    case kHudMovieWeaponSelectOnline:
      ReleaseRecordMovie(record, movieId);
      // Both ids set the same flag; ProcessPendingMovies picks the movie by whether the game is
      // online, not by the id asked for.
      record.pendingHud = true;
      return;
    case kHudMovieAmmoCounter:
      if (HasRecordMovie(record, kHudMovieAmmoCounter)) {
        ReleaseRecordMovie(record, kHudMovieAmmoCounter);
        SendHudEvent(record, "uiplus_HUD_display_off");
      }
      record.overlayRequested = true;
      return;
    case kHudMovieSaveIcon:
      ShowSaveIcon();
      return;
    case kHudMovieMarkers:
      ReleaseRecordMovie(record, kHudMovieMarkers);
      if (IScaleformMovieInstance* compass = OpenRecordMovie(record, kHudMovieMarkers)) {
        static_cast<ScaleformMovieInstance*>(compass)->SetUpdateCallback(&OnMarkerMovieCallback, 0);
        for (uint32_t i = 0; i < HudPlayerRecord::kMarkerMarginCount; ++i) {
          flashkit::Value measure;
          compass->Invoke(kCompassMeasures[i], &measure, nullptr, 0, "");
          // An answer that is not a number, such as from a call that returned nothing, counts as a
          // margin of 0.
          record.markerMargins[i] = measure.IsNumber() ? static_cast<float>(measure.GetNumber()) : 0.0f;
        }
      }
      return;
    case kHudMovieTutorial:
      ReleaseRecordMovie(record, kHudMovieTutorial);
      OpenRecordMovie(record, kHudMovieTutorial);
      return;
    case kHudMovieMain:
      if (!HasRecordMovie(record, kHudMovieMain)) record.pendingMovie89 = true;
      return;
    case kHudMovieSubtitles:
      LoadSubtitleMovie();
      return;
    default:
      return;
  }
}

uint32_t MenuManagerImpl::CountOpenHudMovies() const {
  uint32_t open = 0;
  // MovieSlot needs a record that is not const; the slots are only read here.
  HudPlayerRecord& record = const_cast<HudPlayerRecord&>(records_[0]);
  for (int32_t movieId = kHudMoviePrompt; movieId <= kHudMovieMain; ++movieId) {
    // 31 and 32 share one slot, as 35 and 49 do: count each slot once.
    if (movieId == kHudMovieWeaponBAlias || movieId == kHudMovieWeaponSelectOnline) continue;
    const uint32_t* slot = record.MovieSlot(movieId);
    if (slot != nullptr && Peek(*slot) != nullptr) ++open;
  }
  // These movies belong to the manager and not to a player's record, so the loop over the record's
  // slots does not reach them.
  for (uint32_t id : {loading_, saveIcon_, subtitles_, loadingPrompt_, calibration_})
    if (Peek(id) != nullptr) ++open;
  return open;
}

void MenuManagerImpl::LogHudSummary() const {
  char line[kHudLineSize];
  const ObjectiveTally objectives = GetMissionObjectiveManager().Tally();
  const HudProgressCounts progress = {objectives.loaded, objectives.active, objectives.complete,
                                      objectives.messagesShown, GetWorldMap().DiscoveredCount(),
                                      GetBaseCampRegistry().EntryCount(), NotificationsShown()};
  statistics_.Format(CountOpenHudMovies(), GetHudAimCounters(), progress, line, sizeof line);
  // Passed as an argument and not as the format, so a percent sign in the line is printed as it
  // stands.
  Log("%s", line);
}

}  // namespace zyn
