/*
 * Joins a host's session in two waits: first for the kit's join call, then for the local player's
 * object. Enter starts the call, Update polls it, and OnJoinCallDone turns its end into either a
 * request for player information or a failure. The host's reply can only fail the join; success
 * comes from the player-joined event in OnEvent. Each ending stores reason_ before it requests the
 * next state, because GetFailureReason hands that value out. The kit call is owned here through
 * call_ and is given back by ReleaseCall.
 */
#include "game/net/session/machine/NetSessionState_SessionJoin.h"

#include "game/net/player/NetPlayerInfo.h"
#include "game/net/session/JoinFailure.h"
#include "game/net/session/NetSessionParams.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetRMCContext.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/session/SessionControl.h"
#include "net/transport/urls/StationURL.h"
#include "net/transport/urls/StationURLList.h"

namespace zyn {

NetSessionState_SessionJoin::NetSessionState_SessionJoin(NetSessionManager& manager, const char* name)
    : NetSessionStateBase(name),
      manager_(manager),
      events_(this, &NetSessionState_SessionJoin::OnEvent),
      reply_(this, &NetSessionState_SessionJoin::OnPlayerInfoReply) {}

NetSessionState_SessionJoin::~NetSessionState_SessionJoin() { ReleaseCall(); }

void NetSessionState_SessionJoin::ReleaseCall() {
  if (call_ != nullptr) call_->Release();
  // Cleared so that a repeated release does nothing and Update sees no call to poll.
  call_ = nullptr;
}

// Clears what an earlier visit left behind; an old reason_ would make Cancel refuse.
void NetSessionState_SessionJoin::ResetVisit() {
  reason_ = kJoinReasonNone;
  cancelled_ = false;
  step_ = 0;
}

bool NetSessionState_SessionJoin::EnsureComLayer() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  return manager != nullptr && (manager->IsRunning() || manager->StartComLayer());
}

void NetSessionState_SessionJoin::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  ResetVisit();
  // The join is tried only with a running layer; either failure ends the visit with the same
  // reason.
  if (!EnsureComLayer() || !StartNetworkJoin()) FailJoin(kJoinReasonInitFailed);
}

bool NetSessionState_SessionJoin::StartNetworkJoin() {
  step_ = kStepJoinCall;
  // A second attempt, after the content question was answered with yes, must not leak the call of
  // the first.
  ReleaseCall();
  NetManagerBase* manager = NetManagerBase::GetInstance();
  const Corvane::String& host = manager_.GetSessionParams().hostStationUrl;
  // Without a host address there is nothing to join, so this fails before subscribing or changing
  // the time-out.
  if (manager == nullptr || host.GetText() == nullptr || host.GetText()[0] == u'\0') return false;
  manager_.Subscribe(kEventMask, &events_);
  call_ = new Corvane::CallContext;
  // The longer time-out is in force only for this call; OnJoinCallDone and Exit both put the
  // default back.
  SetNetJoinTimeout(kJoinCallTimeoutMs);
  Corvane::StationURLList urls;
  urls.emplace_back(host, Corvane::InetAddress::Lookup::kDottedOnly);
  ScopedKitLock hold(manager->GetComLayer());
  return Corvane::SessionControl::JoinSession(call_, urls);
}

void NetSessionState_SessionJoin::Update() {
  // The step test keeps a call from being evaluated outside the join step; a call still in
  // progress is looked at again on the next update.
  if (step_ == kStepJoinCall && call_ != nullptr && Corvane::CallContext::IsTerminal(call_->GetState())) OnJoinCallDone();
}

void NetSessionState_SessionJoin::OnJoinCallDone() {
  // State and outcome are copied out first, since ReleaseCall gives up the call they are read
  // from.
  const Corvane::CallContext::State state = call_->GetState();
  const uint32_t outcome = call_->GetOutcome().GetCode();
  ReleaseCall();
  SetNetJoinTimeout(NetComLayer::kDefaultJoinTimeoutMs);
  // The flag wins over the call's own result: a join that succeeded just as the player cancelled
  // still goes to Leaving.
  if (cancelled_ || state == Corvane::CallContext::kCancelled) {
    reason_ = kJoinReasonCancelled;
    manager_.RequestState(NetSessionManagerBase::kStateLeaving, 0);
    return;
  }
  if (state != Corvane::CallContext::kSucceeded) {
    FailJoin(JoinReasonFromResult(outcome));
    return;
  }
  // From here a cancel is only noted, and OnEvent acts on it when the own player arrives.
  step_ = kStepPlayerAsked;
  const NetSessionManager::JoinRequest& request = manager_.GetJoinRequest();
  if (!manager_.RequestPlayerInfo(request.value, request.invited, manager_.GetSessionParams().userIndex, &reply_)) {
    FailJoin(kJoinReasonCallFailed);
  }
}

void NetSessionState_SessionJoin::OnPlayerInfoReply(BaseNetRMCContext* call, uint16_t code) {
  // A call that did not succeed carries no usable code. A null call skips this test and is judged
  // by the code alone.
  if (call != nullptr && call->GetState() != Corvane::CallContext::kSucceeded) {
    reason_ = kJoinReasonCallFailed;
    manager_.RequestState(NetSessionManagerBase::kStateLeaving, 0);
    return;
  }
  // On success nothing is done here; the join waits for the player object itself.
  if (code != kJoinReasonSuccess) FailJoin(code);
}

void NetSessionState_SessionJoin::OnEvent(dtp::SessionEvent event, void* data) {
  // If migration made this station the host, the host it was joining is gone, so the join ends as
  // a lost session.
  if (event == dtp::kSessionMigrationFinished && NetManagerBase::IsHost()) {
    reason_ = kJoinReasonSessionLost;
    manager_.RequestState(NetSessionManagerBase::kStateLeaving, 0);
    return;
  }
  if (event != dtp::kSessionPlayerJoined || data == nullptr) return;
  if (!static_cast<NetPlayerInfo*>(data)->IsOwnedByLocalStation()) return;
  if (cancelled_) {
    reason_ = kJoinReasonCancelled;
    manager_.RequestState(NetSessionManagerBase::kStateLeaving, 0);
    return;
  }
  OnOwnPlayerCreated();
}

// The game mode's rules are the rules layer's; without one to wait for they are ready.
void NetSessionState_SessionJoin::OnOwnPlayerCreated() {
  reason_ = kJoinReasonSuccess;
  step_ = kStepDone;
  manager_.RequestNextStep(NetSessionManager::kStateJoining);
}

// Accepts success as well, so a caller may pass on a result code unchecked: 1 completes the join,
// another value is stored and leads to Leaving.
void NetSessionState_SessionJoin::FailJoin(uint32_t reason) {
  if (reason == kJoinReasonSuccess) {
    OnOwnPlayerCreated();
    return;
  }
  reason_ = reason;
  manager_.RequestState(NetSessionManagerBase::kStateLeaving, 0);
}

void NetSessionState_SessionJoin::PromptForContent(uint32_t reason) {
  if (manager_.GetSessionParams().IsLocalSet(NetSessionManager::kLocalQuiet)) {
    FailJoin(reason);
    return;
  }
  prompt_ = GetNetMatchServices().AskYesNo(JoinErrorTextId(reason), contentAnswer_);
  if (prompt_ == NetMatchServices::kNotShown) FailJoin(reason);
}

void NetSessionState_SessionJoin::OnContentAnswer(bool yes) {
  if (prompt_ == NetMatchServices::kNotShown) return;  // the question was taken down
  // Cleared before acting, so a repeated answer to the same question is dropped by the test above.
  prompt_ = NetMatchServices::kNotShown;
  const NetSessionParams& params = manager_.GetSessionParams();
  if (!yes || !params.creator) {
    reason_ = kJoinReasonGeneric;  // declined: leaves without a message
    manager_.RequestState(NetSessionManagerBase::kStateLeaving, 0);
    return;
  }
  // The content is switched before the new join call goes out.
  GetNetMatchServices().SwitchContentSet(params.gameMode, params.mountedContentMask);
  if (!StartNetworkJoin()) FailJoin(kJoinReasonInitFailed);
}

bool NetSessionState_SessionJoin::Cancel() {
  // Once a reason is set the outcome is decided and can no longer be cancelled.
  if (cancelled_ || reason_ != kJoinReasonNone) return false;
  // A running call is asked to stop, and Update picks up its end. While player information is
  // awaited only the flag is set. In other steps nothing is pending that would notice the flag, so
  // Leaving is requested at once.
  if (step_ == kStepJoinCall && call_ != nullptr && call_->GetState() == Corvane::CallContext::kCallInProgress) {
    call_->Cancel(Corvane::CallContext::kCancelled);
  } else if (step_ != kStepJoinCall && step_ != kStepPlayerAsked) {
    reason_ = kJoinReasonCancelled;
    manager_.RequestState(NetSessionManagerBase::kStateLeaving, 0);
  }
  cancelled_ = true;
  return false;
}

bool NetSessionState_SessionJoin::Exit(uint16_t /*current*/, uint16_t /*next*/) {
  // An open question must not outlive the state; with the id cleared, a late answer is ignored.
  if (prompt_ != NetMatchServices::kNotShown) GetNetMatchServices().RemoveNotification(prompt_);
  prompt_ = NetMatchServices::kNotShown;
  manager_.ClearInviter();
  ReleaseCall();
  // Needed here as well, because the state can be left while the join call is still running.
  SetNetJoinTimeout(NetComLayer::kDefaultJoinTimeoutMs);
  manager_.Unsubscribe(&events_);
  return true;
}

}  // namespace zyn
