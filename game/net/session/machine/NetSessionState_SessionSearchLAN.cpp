/*
 * Runs one timed search of the local network and publishes the sessions that pass the filters.
 * Enter empties the old results and starts the kit's search, which writes into found_; Update
 * polls the call and maps its end to a result code. OnSearchDone is the single way out: it builds
 * the results on success, requests Idle and raises the matching event.
 */
#include "game/net/session/machine/NetSessionState_SessionSearchLAN.h"

#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/machine/NetSessionManager.h"
#include "game/net/session/machine/SearchFilters.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/builtin/Session.h"

namespace zyn {

NetSessionState_SessionSearchLAN::~NetSessionState_SessionSearchLAN() { ReleaseCall(); }

void NetSessionState_SessionSearchLAN::ReleaseCall() {
  if (call_ != nullptr) call_->Release();
  call_ = nullptr;
}

bool NetSessionState_SessionSearchLAN::CanLeave(uint16_t next) {
  return next == NetSessionManagerBase::kStateNone || next == NetSessionManagerBase::kStateIdle ||
         next == NetSessionManagerBase::kStateJoining;
}

void NetSessionState_SessionSearchLAN::Enter(uint16_t /*previous*/, uint16_t /*current*/) {
  cancelled_ = false;
  found_.clear();
  // Emptied at the start, so a failed or cancelled search does not leave the previous list in
  // place.
  manager_.SetSearchResults({});
  NetManagerBase* manager = NetManagerBase::GetInstance();
  // The result is not tested here, because StartSearch checks again whether the layer runs.
  if (manager != nullptr && !manager->IsRunning()) manager->StartComLayer();
  if (!StartSearch()) OnSearchDone(kSearchNotStarted);
}

bool NetSessionState_SessionSearchLAN::StartSearch() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  if (manager == nullptr || !manager->IsRunning()) return false;
  ReleaseCall();
  call_ = new Corvane::CallContext;
  ScopedKitLock hold(manager->GetComLayer());
  // The kit receives the address of found_, so the vector must stay in place and untouched until
  // the call has ended.
  return Corvane::Session::DiscoverSessions(*call_, &found_, false, kSearchMs);
}

void NetSessionState_SessionSearchLAN::Update() {
  if (call_ == nullptr || !Corvane::CallContext::IsTerminal(call_->GetState())) return;
  const Corvane::CallContext::State state = call_->GetState();
  // Releasing clears call_, so the end of a search is reported once and later updates return
  // early.
  ReleaseCall();
  // A cancel that came too late to stop the call still counts: results already found are not
  // published.
  if (cancelled_ || state == Corvane::CallContext::kCancelled) {
    OnSearchDone(kSearchCancelled);
  } else {
    OnSearchDone(state == Corvane::CallContext::kSucceeded ? kSearchDone : kSearchFailed);
  }
}

void NetSessionState_SessionSearchLAN::BuildResults() {
  const SearchFilterAggregate filters(manager_.GetSessionParams());
  std::vector<NetSessionParams> kept;
  for (const Corvane::SessionDescription& description : found_) {
    NetSessionParams params;
    // Each description gets fresh parameters, so no value carries over from the session before it.
    params.Init(true);
    params.ReadLanDescription(description);
    if (filters.Accepts(params)) kept.push_back(params);
  }
  manager_.SetSearchResults(std::move(kept));
}

void NetSessionState_SessionSearchLAN::OnSearchDone(uint32_t code) {
  // The list is stored before the event is raised, so listeners can read it at once.
  if (code == kSearchDone) BuildResults();
  manager_.RequestState(NetSessionManagerBase::kStateIdle, 0);
  if (code == kSearchDone) {
    manager_.RaiseEvent(dtp::kSessionSearchFinished, reinterpret_cast<void*>(1));
  } else {
    // The pointer argument carries the code itself, 2 to 4 here and 1 on success; it must not be
    // dereferenced.
    manager_.RaiseEvent(dtp::kSessionSearchFailed, reinterpret_cast<void*>(static_cast<uintptr_t>(code)));
  }
}

bool NetSessionState_SessionSearchLAN::Cancel() {
  if (cancelled_) return false;
  // The call is kept after cancelling, since Update needs it to see the end and report it.
  if (call_ != nullptr && call_->GetState() == Corvane::CallContext::kCallInProgress) call_->Cancel(Corvane::CallContext::kCancelled);
  cancelled_ = true;
  return true;
}

bool NetSessionState_SessionSearchLAN::Exit(uint16_t /*current*/, uint16_t next) {
  ReleaseCall();
  // Going on to Joining keeps the layer up, as the join needs it; so does a running quick match,
  // even on the way to Idle.
  if (next == NetSessionManagerBase::kStateIdle && !manager_.IsQuickMatchRunning()) {
    if (NetManagerBase* manager = NetManagerBase::GetInstance()) manager->StopComLayer();
  }
  return true;
}

}  // namespace zyn
