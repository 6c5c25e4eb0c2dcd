/*
 * Ties the game's create, join, load and leave states to the lobby. Create and join start a lobby
 * task in Enter and continue in its callback, which either goes on to the network or fails; a
 * cancel in between only sets a flag that the callback looks at. Leaving works the other way
 * round: it gives up the lobby once the network has stopped, then releases the quit blocker taken
 * on the way in. The load state marks the start of the load through session flags.
 */
#include "game/net/session/pc/NetPCSessionStates.h"

#include "game/net/services/NetShellServices.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/NetTask.h"
#include "game/net/session/matching/MatchmakingServices.h"
#include "game/net/session/pc/NetPCSessionManager.h"
#include "game/net/store/StoreSessionTasks.h"

namespace zyn {

NetPCSessionState_SessionCreate::NetPCSessionState_SessionCreate(NetPCSessionManager& manager)
    : NetSessionState_SessionCreate(manager, "Steam Creating Session"),
      pc_(manager),
      created_(this, &NetPCSessionState_SessionCreate::OnLobbyCreated) {}

void NetPCSessionState_SessionCreate::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  cancelled_ = false;
  auto* task = new CreatePCSessionTask(pc_.GetSessionParams());
  task->SetCallback(&created_);
  if (!StartTaskOrDelete(task)) Fail();
}

void NetPCSessionState_SessionCreate::OnLobbyCreated(NetTask* task) {
  auto* create = static_cast<CreatePCSessionTask*>(task);
  const bool success = task->GetResult() == NetTask::kResultSuccess;
  // A lobby that arrives after a cancel is left at once. TakeLobby has not run, so the session's
  // parameters do not carry its id.
  if (success && cancelled_) {
    StartTaskOrDelete(new LeavePCSessionTask(create->GetLobbyId()));
    return;
  }
  if (!success) {
    Fail();
    return;
  }
  GetNetShellServices().HoldStoreLobbyQuitBlocker(true);
  pc_.TakeLobby(create->GetLobbyId());
  if (!PrepareNetwork()) {
    Fail();
    return;
  }
  ContinueFromSession();
}

bool NetPCSessionState_SessionCreate::Cancel() {
  if (cancelled_ || GetStep() == kStepDone) return false;
  cancelled_ = true;
  return true;
}

NetPCSessionStateJoin::NetPCSessionStateJoin(NetPCSessionManager& manager)
    : NetSessionState_SessionJoin(manager, "Steam Joining Session"),
      pc_(manager),
      entered_(this, &NetPCSessionStateJoin::OnLobbyEntered) {}

void NetPCSessionStateJoin::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  ResetVisit();
  // The communication layer is prepared before the lobby is entered, so a failure here leaves no
  // lobby to give up.
  if (!EnsureComLayer()) {
    FailJoin(kJoinReasonInitFailed);
    return;
  }
  auto* task = new JoinPCSessionTask(pc_.GetSessionParams().lobbyId);
  task->SetCallback(&entered_);
  if (!StartTaskOrDelete(task)) FailJoin(kJoinReasonInitFailed);
}

// The store's join check decides.
void NetPCSessionStateJoin::OnLobbyEntered(NetTask* task) {
  // A cancel does not stop the task; it is passed on as one of the facts that decide the outcome.
  const StoreJoinOutcome outcome = pc_.StoreJoinCheck(*static_cast<JoinPCSessionTask*>(task), cancelled_);
  switch (outcome.action) {
    case StoreJoinOutcome::Action::kStartNetworkJoin:
      if (!StartNetworkJoin()) FailJoin(kJoinReasonInitFailed);
      break;
    case StoreJoinOutcome::Action::kContentPrompt:
      PromptForContent(outcome.reason);
      break;
    case StoreJoinOutcome::Action::kFail:
      FailJoin(outcome.reason);
      break;
  }
}

bool NetPCSessionStateJoin::Cancel() {
  // Once a failure reason is set the join has already ended, and there is nothing to cancel.
  if (cancelled_ || reason_ != kJoinReasonNone) return false;
  cancelled_ = true;
  return true;
}

NetPCSessionState_LoadLevel::NetPCSessionState_LoadLevel(NetPCSessionManager& manager)
    : NetSessionState_LoadLevel(manager, "Steam Load Level"), pc_(manager) {}

void NetPCSessionState_LoadLevel::Enter(uint16_t previous, uint16_t current) {
  // The session flag outlives this visit, so a load that was already handled is not announced
  // again.
  handled_ = pc_.GetSessionParams().IsSet(kFlagLoadHandled);
  MarkLevelLoadStarted(true);
  NetSessionState_LoadLevel::Enter(previous, current);
}

void NetPCSessionState_LoadLevel::MarkLevelLoadStarted(bool mayHandOver) {
  // During a migration handled_ stays false, and Update tries again each frame until the roles are
  // settled.
  if (handled_ || pc_.IsMigrationUnderWay()) return;
  NetSessionParams& params = pc_.GetSessionParams();
  if (pc_.IsHosting()) {
    // With the online option, a station better connected than this one hosts the match and
    // carries on with its load.
    const bool publicMatch = !params.IsSet(NetSessionParams::kFlagPrivate);
    // A handover also returns with handled_ false. Update then passes false for `mayHandOver`, so
    // it is tried only on entry; later frames mark the load as host or wait for the host's flag.
    if (mayHandOver && publicMatch && GetMatchmakingServices().MigratesAtLevelLoad() && pc_.HandOverHost(false)) return;
    pc_.SetSessionFlagPublished(kFlagLoadStarted, true);
    pc_.SetJoinable(params.IsSet(NetSessionParams::kFlagLateJoin));
    handled_ = true;
    pc_.SetSessionFlagPublished(kFlagLoadHandled, true);
    // The lobby's keys are written last, after both load flags have been changed.
    pc_.PublishSessionData();
  } else if (params.IsSet(kFlagLoadStarted)) {
    handled_ = true;
    // A client follows the host's start flag and notes the handling in its own parameters, without
    // publishing it.
    params.SetFlag(kFlagLoadHandled, true);
  }
}

void NetPCSessionState_LoadLevel::Update() {
  if (!handled_) MarkLevelLoadStarted(false);
  NetSessionState_LoadLevel::Update();
}

NetPCSessionStateLeaving::NetPCSessionStateLeaving(NetPCSessionManager& manager)
    : NetSessionStateLeaving(manager, "Steam Leaving Session"), pc_(manager), left_(this, &NetPCSessionStateLeaving::OnLobbyLeft) {}

void NetPCSessionStateLeaving::OnNetworkStopped() {
  const uint64_t lobby = pc_.GetSessionParams().lobbyId;
  if (lobby == NetSessionParams::kInvalidStoreId) {
    GetNetShellServices().HoldStoreLobbyQuitBlocker(false);
    Done();
    return;
  }
  auto* task = new LeavePCSessionTask(lobby);
  task->SetCallback(&left_);
  // The null is harmless because OnLobbyLeft ignores its argument; the state finishes even if the
  // task could not start.
  if (!StartTaskOrDelete(task)) OnLobbyLeft(nullptr);
}

void NetPCSessionStateLeaving::OnLobbyLeft(NetTask* /*task*/) {
  NetSessionParams& params = pc_.GetSessionParams();
  // The ids are cleared without a look at the task's result, so a failed leave does not keep the
  // session tied to the lobby.
  params.lobbyId = NetSessionParams::kInvalidStoreId;
  params.lobbyOwnerId = NetSessionParams::kInvalidStoreId;
  GetNetShellServices().HoldStoreLobbyQuitBlocker(false);
  Done();
}

}  // namespace zyn
