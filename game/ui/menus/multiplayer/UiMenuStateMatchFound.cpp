/*
 * Runs the short wait between finding a match and entering it. OnEnter starts the countdown and
 * asks for the map picture, Update drains the countdown, and at zero the session either goes to
 * the root or the lobby state is pushed. The cancelled flag and a zero countdown together stop any
 * further step after back is pressed. The image requests live from entry to exit.
 */
#include "game/ui/menus/multiplayer/UiMenuStateMatchFound.h"

#include <cstdio>

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/multiplayer/MatchGameModes.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"
#include "game/ui/menus/multiplayer/MultiplayerStateIds.h"
#include "game/ui/menus/multiplayer/UiMatchSessions.h"

namespace zyn {
namespace {

constexpr uintptr_t kFirstMapImage = 0;
constexpr uint32_t kSecondsTextRoom = 16;

}  // namespace

UiMenuStateMatchFound::UiMenuStateMatchFound(int32_t id, int32_t movieNumber, const char* panelClip)
    : UiMenuStateMatchPopup(id, movieNumber, panelClip), gameMode(kNoMatchGameMode) {}

bool UiMenuStateMatchFound::OnEnter(int32_t from, int32_t to) {
  cancelled = false;
  if (!UiMenuStateMatchPopup::OnEnter(from, to)) return false;
  SendCloseCaption(*this);
  if (images == nullptr) images = std::make_unique<MenuImageRequests>(*this);
  countdown = kCountdownSeconds;
  CallPanel("SetCountdownVisible", {flashkit::Value(true)});
  MatchSessionSummary session;
  // Without a current session the countdown still runs and still leads on; only the picture and
  // the two texts are left out.
  if (GetUiMatchSessions().CurrentSession(&session)) {
    gameMode = session.gameMode;
    images->Request(session.firstMapImage, kFirstMapImage);
    CallPanel("SetStatusTxt", {flashkit::Value(LocalText(*this, "MultiMenu_MatchFound"))});
    const std::string type = MatchDescriptionKey(session.ranked, session.privateMatch, false, gameMode);
    CallPanel("SetTypeTxt", {flashkit::Value(LocalText(*this, type.c_str()))});
  }
  return true;
}

void UiMenuStateMatchFound::Update(float seconds) {
  if (cancelled) return;
  UiMatchSessions& sessions = GetUiMatchSessions();
  // Every update after zero asks again for the lobby until the session is beyond it; OpenLobby
  // ignores the repeats while that state is pending or current.
  if (countdown <= 0.0f) {
    if (!sessions.IsBeyondLobby()) OpenLobby();
    return;
  }
  countdown -= seconds;
  if (countdown <= 0.0f) {
    countdown = 0.0f;
    // If the session is not in its lobby state at this moment, nothing is decided here and the
    // zero branch above takes over on the next update.
    if (sessions.SessionState() == UiMatchSessions::kStateLobby) {
      if (sessions.CanStartMatch())
        sessions.HandStateToRoot();
      else
        OpenLobby();
    }
  }
  if (gameMode != kNoMatchGameMode) {
    char text[kSecondsTextRoom];
    // The cast drops the fraction, so 4.98 seconds shows "4" and the whole last second shows "0".
    std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(countdown));
    CallPanel("SetCountdownTime", {flashkit::Value(text)});
  }
}

void UiMenuStateMatchFound::OpenLobby() {
  UiMenuStateManagerImpl* states = Manager();
  if (states == nullptr || states->PendingId() == kMenuStateMpLobby || states->CurrentId() == kMenuStateMpLobby) return;
  states->PushState(kMenuStateMpLobby, 0.0f);
}

void UiMenuStateMatchFound::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateMatchPopup::OnButtonDown(code, value);
  // Once the countdown has run out, back no longer cancels, since the lobby or the match is
  // already being opened.
  if (code != kMenuCodeBack || countdown <= 0.0f) return;
  countdown = 0.0f;
  // Update must stop here: with the countdown at zero it would otherwise push the lobby over the
  // searching screen.
  cancelled = true;
  GetUiMatchSessions().CancelOrLeave();
  if (Manager() != nullptr) Manager()->ReplaceTopState(kMenuStateSearching, 0.0f);
}

bool UiMenuStateMatchFound::OnExit(int32_t from, int32_t to) {
  countdown = 0.0f;
  if (images != nullptr) {
    images->ReleaseAll();
    images.reset();
  }
  return UiMenuStateMatchPopup::OnExit(from, to);
}

void UiMenuStateMatchFound::OnImageArrived(const MenuImageData& /*data*/, uint32_t textureId, uintptr_t /*word*/) {
  CallPanel("onImageLoadedResourceLoaded", {flashkit::Value(static_cast<double>(textureId))});
}

void UiMenuStateMatchFound::OnImageReleased(const MenuImageData& /*data*/, uintptr_t /*word*/) {
  CallPanel("OnImageReleased");
}

}  // namespace zyn
