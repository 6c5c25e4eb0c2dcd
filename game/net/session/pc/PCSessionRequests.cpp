/*
 * Turns the shell's requests into manager calls and remembers one join ask across frames.
 * RequestJoin stores the ask, tries the sessions already found and otherwise starts a search;
 * RunPendingLobbyJoin, called once a frame, tries the results again when that search has ended.
 * Both go through JoinMatchingFound, which needs an idle manager and compares each found session
 * with the stored ask. ResetSearch drops the ask together with the results.
 */
#include "game/net/session/pc/PCSessionRequests.h"

#include <algorithm>

#include "game/net/session/NetManagerBase.h"
#include "game/net/session/pc/NetPCSessionManager.h"

namespace zyn {
namespace {

/// The shell's search kind when it names a host or a session.
constexpr int32_t kSearchNamed = 2;

bool IsSearching(uint16_t state) {
  return state == NetSessionManager::kStateSearchingLan || state == NetSessionManager::kStateSearchingStore;
}

/// A join asked for is under way from the search until the session is left.
bool IsJoinUnderWay(uint16_t state) {
  return IsSearching(state) || (state >= NetSessionManager::kStateJoining && state < NetSessionManager::kStateLeaving);
}

}  // namespace

NetSessionParams SessionParamsOfShell(const SessionParameters& shell) {
  NetSessionParams params;
  params.Init(true);
  params.linkType = shell.kind == NetSessionParams::kLinkLan ? NetSessionParams::kLinkLan : NetSessionParams::kLinkStore;
  params.SetGameMode(static_cast<uint32_t>(std::max(shell.gameMode, 0)), true);
  // The range check keeps the cast to 16 bits lossless and keeps kNoMap from being set as a real
  // map.
  if (shell.mapId >= 0 && shell.mapId < NetSessionParams::kNoMap) params.SetMap(0, static_cast<uint16_t>(shell.mapId));
  if (shell.session != nullptr && shell.session[0] != '\0') params.SetSessionName(shell.session);
  return params;
}

bool PCSessionRequests::CreateSession(const SessionParameters& parameters) {
  return sessions_.CreateSession(SessionParamsOfShell(parameters), 0);
}

bool PCSessionRequests::RequestJoin(const SessionParameters& parameters) {
  // A repeated ask answers true and changes nothing, so the criteria of the running search are not
  // swapped under it. A pending state counts too, as the change has been requested but not yet
  // made.
  if (IsJoinUnderWay(sessions_.GetCurrentStateId()) || sessions_.GetPendingStateId() != NetSessionManager::kStateNone)
    return true;
  ask_.criteria = SessionParamsOfShell(parameters);
  const bool named = parameters.searchKind == kSearchNamed;
  // The texts are kept only for a named search. An empty one matches any session, so an unnamed
  // ask takes the first of the right mode and link.
  ask_.host = named && parameters.host != nullptr ? parameters.host : "";
  ask_.session = named && parameters.session != nullptr ? parameters.session : "";
  if (JoinMatchingFound()) return true;
  ask_.pending = sessions_.StartSearch(ask_.criteria);
  return ask_.pending;
}

void PCSessionRequests::ResetSearch() {
  ask_.pending = false;
  sessions_.SetSearchResults({});
  if (IsSearching(sessions_.GetCurrentStateId())) sessions_.CancelCurrentOperation();
}

bool PCSessionRequests::Matches(const NetSessionParams& found) const {
  if (found.gameMode != ask_.criteria.gameMode || found.linkType != ask_.criteria.linkType) return false;
  // The shell's host may be either an address or a user name, so a session is turned down only
  // when both differ.
  if (!ask_.host.empty() && ask_.host != found.hostAddress && ask_.host != found.hostUserName) return false;
  return ask_.session.empty() || ask_.session == found.sessionName;
}

bool PCSessionRequests::JoinMatchingFound() {
  if (!sessions_.IsIdle()) return false;
  for (const NetSessionParams& found : sessions_.GetFoundSessions()) {
    // Only the first match is tried: if its join is refused the result is false, and later matches
    // are left alone.
    if (Matches(found)) return sessions_.JoinSessionFromSearch(found, 0);
  }
  return false;
}

void PCSessionRequests::RunPendingLobbyJoin() {
  // Runs before the shell's ask is looked at, so the checks below see any state change it started
  // and hold the ask back.
  sessions_.ProcessPendingJoinRequest();
  // The search the shell asked for ended: its first match is joined now, not at the next
  // ask; without one the ask is over (the shell asks again).
  if (!ask_.pending || !sessions_.IsIdle() || sessions_.GetPendingStateId() != NetSessionManager::kStateNone) return;
  // Cleared before the join, so a refused join is not tried again every frame.
  ask_.pending = false;
  JoinMatchingFound();
}

void PCSessionRequests::FinishLoadState() { sessions_.LevelLoaded(); }

bool PCSessionRequests::ConfirmsSession() {
  const bool inSession = NetManagerBase::IsHost() || NetManagerBase::IsClient();
  return inSession && sessions_.IsPastLobby() && !sessions_.IsSessionClosing();
}

}  // namespace zyn
