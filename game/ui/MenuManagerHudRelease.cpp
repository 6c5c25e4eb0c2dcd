// The menu manager's HUD release: one element of a player's HUD closed by its element number
// (its images first), every element of a player, the elements queued for closing, the whole
// HUD at a change of game state, the timed child-movie overlay, and the quit-to-desktop
// question.
#include <algorithm>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/npc/BattleConductor.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieInstance.h"

namespace zyn {
namespace {

/// The order CloseAllHudElements closes a player's elements in.
constexpr int32_t kAllHudElements[] = {15, 16, 18, 25, 28, 30, 32, 31, 35, 36, 37, 38, 40, 84, 86, 89, 50, 49, 57, 72};
/// The Flash manager's layer of the status menu; its suspension goes first.
constexpr uint32_t kStatusMenuLayer = 2;
constexpr uint32_t kSuspensionWord = 1;
constexpr float kStatusMenuInputBlockSeconds = 0.2f;
constexpr float kShutDownInputBlockSeconds = 0.2f;
constexpr float kNoOverlayCountdown = -1.0f;
constexpr const char* kQuitWarningKey = "Menu_QuitToWindowsWarning";
constexpr int32_t kQuitPromptUser = 0;
constexpr int32_t kQuitPromptFlags = 1;

}  // namespace

// Free records have id 0 and are passed over, so a key of 0 finds nothing, and neither does the
// key of a player whose record was given up.
HudPlayerRecord* MenuManagerImpl::FindHudRecord(uint32_t playerKey) {
  for (HudPlayerRecord& record : records_)
    if (record.playerInstanceId != 0 && record.playerInstanceId == playerKey) return &record;
  return nullptr;
}

void MenuManagerImpl::ReleaseElementImages(const HudPlayerRecord& record, int32_t element) {
  // Backwards: a release takes its request out of the list.
  for (uint32_t i = images_.Count(); i-- > 0;) {
    ImageRegistry::Request* request = images_.At(i);
    // Both the player and the element have to match, so the images of the other player and of this
    // player's other elements stay loaded.
    if (request->data.playerInstanceId == record.playerInstanceId && request->data.hudMovieId == element)
      images_.Release(request);
  }
}

// Reached through CloseHudElement with kHudMovieStatusPanel. It ends the whole status menu, while
// kHudMovieStatusMenu only closes its movie. When the movie is already gone nothing happens, so
// the end event is not sent twice.
void MenuManagerImpl::EndStatusMenu(HudPlayerRecord& record) {
  if (Peek(record.statusMenu) == nullptr) return;
  ScaleformManager& flash = GetScaleformManager();
  flash.SetLayerSuspended(kStatusMenuLayer, false, kSuspensionWord);
  flash.SetOtherLayersSuspended(kStatusMenuLayer, false, kSuspensionWord);
  SendHudEvent(record, "uiplus_status_menu_end");
  // Goes through CloseHudElement and not straight to CloseStatusMenuMovie, so that the images
  // requested for the menu movie are released before the movie.
  CloseHudElement(record.playerInstanceId, kHudMovieStatusMenu);
  // The reward fields are put back to "none" so that the next status menu does not open with the
  // reward of this one.
  record.rewardPending = false;
  record.rewardItemPending = false;
  record.rewardItem = HudPlayerRecord::kNoRewardItem;
  record.rewardValue = 0;
  BattleConductor::Get().controlFlags |= BattleConductor::kAttacksOnPlayers;
  if (record.rewardFlag) {
    // Lowered before the event goes out, so one raised flag gives one event.
    record.rewardFlag = false;
    SendHudEvent(record, "uiplus_status_menu_end_map_collectible_view");
  }
}

// Does the part of the closing that belongs to the movie: the cursor is captured again, and timer
// 0 holds input for 0.2 seconds.
void MenuManagerImpl::CloseStatusMenuMovie(HudPlayerRecord& record) {
  if (Peek(record.statusMenu) == nullptr) return;
  GetUiGameServices().SetCursorCapture(true);
  Release(record.statusMenu);
  record.inputBlockTimers[0] = kStatusMenuInputBlockSeconds;
  record.menuShown = false;
}

// Closes one element of one player. A key without a record is ignored, so late or repeated
// requests do no harm. The images go first, before the switch, because its cases return directly;
// an element number with no case of its own still loses its images.
void MenuManagerImpl::CloseHudElement(uint32_t playerKey, int32_t element) {
  HudPlayerRecord* found = FindHudRecord(playerKey);
  if (found == nullptr) return;
  HudPlayerRecord& record = *found;
  ReleaseElementImages(record, element);
  switch (element) {
    case kHudMovieStatusPanel: EndStatusMenu(record); return;
    case kHudMovieStatusMenu: CloseStatusMenuMovie(record); return;
    case kHudMovieCampsiteMain:
      // The main movie takes its three panels with it. They are closed by calls back into
      // CloseHudElement so that their images and, for salvage, the selection movies go as well.
      Release(record.campsiteMain);
      for (int32_t panel : {kHudMovieSkillsPanel, kHudMovieTravelPanel, kHudMovieSalvagePanel})
        CloseHudElement(playerKey, panel);
      record.campsiteMainState = 0;
      return;
    case kHudMovieCampsiteGroup:
      // Closing a campsite that is not open does nothing: the mouse stays as the game has it.
      if (!IsCampsiteGroupOpen(record)) return;
      // None of the tabs is released in this case: it captures the cursor and sends the end event.
      GetUiGameServices().SetCursorCapture(true);
      SendHudEvent(record, "uiplus_campsite_end");
      return;
    case kHudMovieWeaponSelect:
    case kHudMovieWeaponSelectOnline:
      // Both weapon selection ids share one slot, so closing either of them closes whichever is
      // open. The element kept beside the movie is reset along with it.
      Release(record.weaponSelect);
      record.weaponSelectElement.Reset();
      return;
    case kHudMovieReticle:
      Release(record.reticle);
      record.reticleElement.Reset();
      return;
    case kHudMovieAmmoCounter:
      Release(record.ammoCounter);
      record.ammoCounterElement.Reset();
      return;
    case kHudMovieSaveIcon: ReleaseSaveIcon(); return;
    case kHudMovieIndicator: ReleaseIndicators(record); return;
    case kHudMovieSalvagePanel:
      // The list holds only movie ids, so the movies have to be released one by one before it is
      // cleared. Clearing alone would lose the ids and leave the movies loaded.
      for (uint32_t& movie : record.selectionMovies) Release(movie);
      record.selectionMovies.Clear();
      Release(record.salvagePanel);
      return;
    case kHudMovieTeamMemberView:
      for (HudPlayerRecord::TeamMemberView& view : record.teamMemberViews) Release(view.movie);
      record.teamMemberViews.Clear();
      return;
    case kHudMovieMarkers:
      record.displayedMarkers = 0;
      Release(record.markers);
      return;
    case kHudMovieMain: CloseMainHud(record); return;
    case kHudMovieSubtitles: ReleaseSubtitleMovie(); return;
    case kHudMoviePrompt:
    case kHudMovieActionPrompt:
    case kHudMovieWeaponA:
    case kHudMovieWeaponB:
    case kHudMovieWeaponBAlias:
    case kHudMovieReload:
    case kHudMovieSkillsPanel:
    case kHudMovieTravelPanel:
    case kHudMovieInstinct:
    case kHudMovieTutorial: ReleaseRecordMovie(record, element); return;
    default: return;
  }
}

// One live movie among the five is enough for the campsite to count as open.
bool MenuManagerImpl::IsCampsiteGroupOpen(const HudPlayerRecord& record) {
  for (uint32_t movie : {record.skillsTab, record.travelTab, record.salvageTab, record.worldMap, record.campsiteExtra})
    if (Peek(movie) != nullptr) return true;
  return false;
}

void MenuManagerImpl::ReleaseIndicators(HudPlayerRecord& record) {
  for (HudIndicator& indicator : record.indicators) {
    // The values are given up while the movie they belong to is still loaded, then the movie
    // itself.
    indicator.ReleaseValues();
    Release(indicator.movie);
    StopListeningForControlRemoval(indicator.controlId);
  }
  record.indicators.Clear();
  // Runs after the list is emptied, so that this player's indicators no longer count when orphans
  // are looked for.
  DropOrphanIndicatorObjects();
}

void MenuManagerImpl::CloseMainHud(HudPlayerRecord& record) {
  IScaleformMovieInstance* main = Live(record.mainHud);
  if (main == nullptr) return;
  // The waiting popups were meant for this movie. UpdateNetworkPopups would otherwise play them on
  // the next main HUD.
  record.collectiblePopups.Clear();
  record.adaptations.Clear();
  record.activeAdaptations.Clear();
  // The movie has to be told while it still exists, so the call comes before the release.
  main->Invoke("OnMovieClosed", nullptr, nullptr, 0, "");
  Release(record.mainHud);
  images_.ReleaseAll();
}

void MenuManagerImpl::CloseAllHudElements(uint32_t playerKey) {
  for (int32_t element : kAllHudElements) CloseHudElement(playerKey, element);
  HideSubtitles(true);
}

void MenuManagerImpl::CloseLocalHud() {
  if (records_[0].playerInstanceId != 0) CloseAllHudElements(records_[0].playerInstanceId);
}

void MenuManagerImpl::CloseLocalHudElement(int32_t element) {
  if (records_[0].playerInstanceId != 0) CloseHudElement(records_[0].playerInstanceId, element);
}

void MenuManagerImpl::QueueHudElementClose(uint32_t playerKey, int32_t element) {
  // Only noted here; the element stays up until ClosePendingHudElements runs.
  pendingCloses_.PushBack({playerKey, element});
}

void MenuManagerImpl::ClosePendingHudElements() {
  // A close may queue another: work on what was queued when this began.
  Array<PendingClose> pending;
  // The swap leaves pendingCloses_ empty. If closing A queues B, B goes into that empty list and
  // waits for the next call, and the list being walked cannot grow or move during the loop.
  std::swap(pending, pendingCloses_);
  for (const PendingClose& close : pending) CloseHudElement(close.playerKey, close.element);
}

void MenuManagerImpl::ShutDownHud(bool releaseSubtitles) {
  // Has to come before the next step: ReleaseMovie8 sets timer 1 of the first record to its own
  // time, and the shutdown's 0.2 seconds then replace it when that record is in use.
  if (Peek(movie8_) != nullptr) ReleaseMovie8();
  if (records_[0].playerInstanceId != 0) records_[0].inputBlockTimers[1] = kShutDownInputBlockSeconds;
  CloseChildMovieOverlay();
  ReleaseSaveIcon();
  CloseLocalHud();
  if (releaseSubtitles) ReleaseSubtitleMovie();
}

void MenuManagerImpl::CloseChildMovieOverlay() {
  if (Peek(loading_) == nullptr) return;
  Release(loading_);
  childMovieLoaded_ = false;
  gameModeShown_ = false;
  // Puts the countdown back to its idle value, so the next overlay starts without time left over
  // from this one.
  gameModeTimer_ = kNoOverlayCountdown;
  images_.ReleaseAll();
}

// Returns false only when there is no notification display to ask with. True means that the
// question is on the screen, not that the player agreed; the prompt is given quitAnswer_ for the
// answer.
bool MenuManagerImpl::ConfirmQuitToWindows() {
  NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
  if (notifications == nullptr) return false;
  // A question already open is not asked again, so repeated calls add one prompt.
  if (quitConfirmationOpen_) return true;
  notifications->AddPrompt(kQuitPromptUser, &quitAnswer_, kQuitPromptFlags, LocalizeString(kQuitWarningKey), 0);
  quitConfirmationOpen_ = true;
  return true;
}

}  // namespace zyn
