/*
 * Drives the pop-up shown while a match is being found, created or joined by invitation. OnEnter
 * decides which of these is under way and subscribes to the matching session events; from then on
 * Update polls the discovery's stage for the status text, and OnSessionEvent closes the pop-up,
 * opens the results or raises an error. Back mostly asks the session layer to stop and leaves the
 * closing to the event that follows. OnExit cancels a discovery that is still running and resets
 * the mode for the next entry.
 */
#include "game/ui/menus/multiplayer/UiMenuStateSearching.h"

#include "engine/core/notify/ErrorManager.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MatchGameModes.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"
#include "game/ui/menus/multiplayer/UiMenuStateCustomMatchMap.h"

namespace zyn {
namespace {

// What the pop-up listens to: a running discovery's events; an invitation's join (creation
// cancelled, left); otherwise a search's and a creation's ends and the left session.
constexpr uint32_t kDiscoveryEvents = kSessionDiscoveryEvent | kSessionDiscoveryFailed | kSessionDiscoveryClosed;
constexpr uint32_t kInviteJoinEvents = kSessionLobbyEntered | kSessionLeftWithReason | kSessionLeft;
constexpr uint32_t kSearchEvents = kSessionCreationFailed | kSessionCreationCancelled | kSessionSearchFound |
                                   kSessionSearchFailed | kSessionLeft;
constexpr int8_t kDiscoveryErrorPriority = 1;
constexpr int32_t kNoError = -1;
constexpr int32_t kNoErrorValue = 0;
constexpr double kLobbyFadeSeconds = 0.5;
// The running discovery's stages.
constexpr int32_t kStageMatchFound = 2;
constexpr int32_t kStageCreatingLobby = 3;

// Stages not listed give null, and Update then leaves the last status text standing.
const char* StageStatusKey(int32_t stage) {
  switch (stage) {
    case 1:
    case 4:
    case 5: return "MultiMenu_SearchingFor";
    case kStageMatchFound: return "MultiMenu_MatchFound";
    case kStageCreatingLobby: return "MultiMenu_CreatingLobby";
    default: return nullptr;
  }
}

}  // namespace

UiMenuStateSearching::UiMenuStateSearching(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateMatchPopup(id, movieNumber, panelClip),
      gameMode(kNoMatchGameMode),
      errorDismissed_(this, &UiMenuStateSearching::OnErrorDismissed) {}

const char* UiMenuStateSearching::Text(const char* key) const { return LocalText(*this, key); }

void UiMenuStateSearching::ShowStatus(const char* key) { CallPanel("SetStatusTxt", {flashkit::Value(Text(key))}); }

bool UiMenuStateSearching::OnEnter(int32_t from, int32_t to) {
  UiMatchSessions& sessions = GetUiMatchSessions();
  quick = from == kMenuStateMultiplayerHub;
  invitation = false;
  const bool discovering = sessions.IsDiscoveryRunning();
  // A running discovery takes precedence over a waiting invitation. StartInviteJoin actually
  // begins the join, so it is reached only when there is a target and no discovery; if it fails,
  // the pop-up is treated as an ordinary search.
  if (discovering) {
    SubscribeSessionEvents(kDiscoveryEvents);
  } else if (sessions.HasInviteTarget() && sessions.StartInviteJoin()) {
    SubscribeSessionEvents(kInviteJoinEvents);
    invitation = true;
    quick = false;
  } else {
    SubscribeSessionEvents(kSearchEvents);
  }
  if (!UiMenuStateMatchPopup::OnEnter(from, to)) return false;
  SendCloseCaption(*this);
  const bool creating = sessions.SessionState() == UiMatchSessions::kStateCreating;
  // True when no discovery, invitation or creation is under way on entry, as when an old session
  // is still being left. The pop-up then shows the loading text without buttons, and Update closes
  // it once the session state is no longer leaving.
  waiting = !discovering && !invitation && !creating;
  CallPanel("SetButtonsVisible", {flashkit::Value(true)});
  CallPanel("SetBlipVisible", {flashkit::Value(true)});
  if (waiting) {
    ShowStatus("Loading_Loading");
    CallPanel("SetButtonsVisible", {flashkit::Value(false)});
  } else if (invitation) {
    ShowStatus("MultiMenu_JoiningInvite");
  } else {
    const std::string type = MatchDescriptionKey(rankedOrHost, creating, quick, gameMode);
    CallPanel("SetTypeTxt", {flashkit::Value(Text(type.c_str()))});
    ShowStatus(creating ? "MultiMenu_Creating" : "MultiMenu_SearchingFor");
  }
  lingerMovieOnExit = false;
  if (from != kMenuStateMpLobby) inputReady = true;
  return true;
}

void UiMenuStateSearching::Update(float /*seconds*/) {
  UiMatchSessions& sessions = GetUiMatchSessions();
  // The discovery is looked at first and ends the update, so the waiting test below cannot close
  // the pop-up while a discovery runs.
  if (sessions.IsDiscoveryRunning()) {
    if (sessions.IsDiscoveryLoading()) {
      ShowStatus("Loading_Loading");
      CallPanel("SetButtonsVisible", {flashkit::Value(false)});
    } else if (const char* key = StageStatusKey(sessions.DiscoveryStage())) {
      ShowStatus(key);
    }
    return;
  }
  if (waiting && sessions.SessionState() != UiMatchSessions::kStateLeaving) Close();
}

void UiMenuStateSearching::Close() {
  // Cleared before the pop, so that a further Update does not pop a second state.
  waiting = false;
  if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
}

void UiMenuStateSearching::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateMatchPopup::OnButtonDown(code, value);
  // The mouse's close button arrives here as well, as a back code from the pop-up base class.
  if (code != kMenuCodeBack) return;
  UiMatchSessions& sessions = GetUiMatchSessions();
  if (sessions.IsDiscoveryRunning()) {
    // The pop-up stays open here; the discovery's closed event calls Close.
    sessions.CancelDiscovery();
    return;
  }
  switch (sessions.SessionState()) {
    case UiMatchSessions::kStateCreating:
    case UiMatchSessions::kStateJoining: sessions.CancelOrLeave(); return;  // its events close the pop-up
    // Back is ignored in the lobby and while leaving, since the session is already past the point
    // where this pop-up could call it off.
    case UiMatchSessions::kStateLobby:
    case UiMatchSessions::kStateLeaving: return;
    default:
      if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
      return;
  }
}

void UiMenuStateSearching::OnSessionEvent(uint32_t event, void* /*data*/) {
  switch (event) {
    // A failure does not close the pop-up at once: it stays beneath the message until
    // OnErrorDismissed runs.
    case kSessionCreationFailed:
    case kSessionDiscoveryFailed: RaiseDiscoveryError(); return;
    case kSessionCreationCancelled:
    case kSessionLeftWithReason:
    case kSessionLeft:
    case kSessionDiscoveryClosed: Close(); return;
    // A failed search opens the results screen too, where an empty list simply cannot be accepted.
    case kSessionSearchFound:
    case kSessionSearchFailed:
      if (Manager() != nullptr) Manager()->PushState(kMenuStateSearchResults, 0.0f);
      return;
    default: return;
  }
}

void UiMenuStateSearching::RaiseDiscoveryError() {
  ErrorManager* errors = GetErrorManager();
  if (errors == nullptr) return;
  // Registered once, at the first failure, when the error manager surely exists.
  if (errorId_ == kNoError)
    errorId_ = errors->AddError(kDiscoveryErrorPriority, nullptr, &errorDismissed_, Text("Error_Discovery_Failed"));
  // The same registered error is raised again at later failures, so repeated failures do not add
  // further entries.
  errors->SetErrorState(errorId_, ErrorManager::kShowMessage, kNoErrorValue);
}

void UiMenuStateSearching::OnErrorDismissed(int /*answer*/, int /*user*/) { Close(); }

bool UiMenuStateSearching::OnExit(int32_t from, int32_t to) {
  waiting = false;
  UiMatchSessions& sessions = GetUiMatchSessions();
  if (sessions.IsDiscoveryRunning()) sessions.CancelDiscovery();
  sessions.SetInviteJoinEnabled(true);
  // Reset so that the next search does not describe itself with this one's game mode.
  gameMode = kNoMatchGameMode;
  // The map screen's images are kept only when the player goes back to that screen. The cast gives
  // null if the state is absent or of another type, and then nothing is released.
  if (to != kMenuStateCustomMatchMap && Manager() != nullptr) {
    if (auto* maps = dynamic_cast<UiMenuStateCustomMatchMap*>(Manager()->GetState(kMenuStateCustomMatchMap)))
      maps->ReleaseImages();
  }
  if (to == kMenuStateMpLobby) CallPanel("FadeOutRoot", {flashkit::Value(kLobbyFadeSeconds)});
  return UiMenuStateMatchPopup::OnExit(from, to);
}

}  // namespace zyn
