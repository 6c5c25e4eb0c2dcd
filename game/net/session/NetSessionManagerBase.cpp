/*
 * Drives the session's state machine, delivers its events and reaches the replicated session
 * object. A state request is only recorded; Update later lets the old state exit, switches the ids
 * and enters the new one. Events pass through one queue, so a subscriber may raise events,
 * subscribe or unsubscribe while it is being called. The session object is kept as a handle and
 * looked up at each use, so callers must expect null.
 */
#include "game/net/session/NetSessionManagerBase.h"

#include <algorithm>

#include "game/net/chat/NetVoiceComBase.h"
#include "game/net/objects/NetObject.h"
#include "game/net/objects/NetSessionCom.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionStateBase.h"
#include "net/objects/DOCore.h"
#include "net/objects/RefTemplate.h"
#include "platform/store/StoreClient.h"
#include "platform/store/StoreFriends.h"

namespace zyn {

NetSessionManagerBase::~NetSessionManagerBase() = default;

// Growing the table adds null slots, which GetState reports just as it does an id out of range.
void NetSessionManagerBase::SetStateCount(uint16_t count) { states_.resize(count); }

void NetSessionManagerBase::SetState(uint16_t id, std::unique_ptr<NetSessionStateBase> state) {
  if (id < states_.size()) states_[id] = std::move(state);
}

NetSessionStateBase* NetSessionManagerBase::GetState(uint16_t id) const {
  return id < states_.size() ? states_[id].get() : nullptr;
}

// The change comes before the step, so a state that has just been entered gets its first Update in
// the same call.
void NetSessionManagerBase::Update() {
  ProcessPendingState();
  if (NetSessionStateBase* state = GetState(current_)) state->Update();
  if (NetVoiceComBase* voice = NetVoiceComBase::Current()) voice->Update();
}

// A later accepted request replaces one still pending, deadline included. The force flag is spent
// only on a refusal; an agreed request leaves it set for a later one.
bool NetSessionManagerBase::RequestState(uint16_t id, uint64_t deadline) {
  if (id >= states_.size() || id == current_ || id == pending_) return false;
  bool agreed = CanChangeState(id);
  if (agreed) {
    if (NetSessionStateBase* state = GetState(current_)) agreed = state->CanLeave(id);
  }
  if (!agreed) {
    if (!forceNext_) return true;
    forceNext_ = false;
  }
  pending_ = id;
  deadline_.Set(deadline);
  return true;
}

void NetSessionManagerBase::ProcessPendingState() {
  if (pending_ == kStateNone || pending_ == current_) return;
  if (deadline_.GetTime() < deadline_.GetValue()) return;
  if (current_ != kStateNone) {
    if (NetSessionStateBase* state = GetState(current_)) {
      // A state that isn't ready to go returns false; pending_ stays set, so its Exit is called
      // again at the next Update.
      if (!state->Exit(current_, pending_)) return;
    }
  }
  // The ids are settled and pending_ cleared before the hooks run, so a RequestState made inside
  // Enter is checked against the new state and survives until the next Update. Clearing pending_
  // after Enter would lose it.
  previous_ = current_;
  current_ = pending_;
  pending_ = kStateNone;
  deadline_.Reset();
  OnStateChanged();
  if (NetSessionStateBase* state = GetState(current_)) state->Enter(previous_, current_);
}

// A nested call returns with its event still queued, so `data` must stay valid until the outer
// call has delivered it.
void NetSessionManagerBase::RaiseEvent(dtp::SessionEvent event, void* data) {
  events_.push_back({event, data});
  if (dispatching_) return;
  dispatching_ = true;
  while (!events_.empty()) {
    const QueuedEvent next = events_.front();
    events_.pop_front();
    Dispatch(next);
  }
  // Records marked by Unsubscribe can go only now, when no Dispatch loop is holding an index.
  subscriptions_.erase(std::remove_if(subscriptions_.begin(), subscriptions_.end(),
                                      [](const Subscription& s) { return s.removed; }),
                       subscriptions_.end());
  dispatching_ = false;
}

void NetSessionManagerBase::Dispatch(const QueuedEvent& queued) {
  // Only the subscribers present now; records are never erased during a dispatch, so an
  // index stays valid while a callback subscribes or unsubscribes.
  const size_t present = subscriptions_.size();
  for (size_t i = 0; i < present; ++i) {
    // Copied, not referenced: a callback that subscribes can make the vector reallocate. Reading
    // it here also means that a subscriber removed by an earlier one misses this same event.
    const Subscription record = subscriptions_[i];
    if (record.removed || record.callback == nullptr) continue;
    if ((record.mask & (queued.event | dtp::kEverySessionEvent)) == 0) continue;
    record.callback->Call(queued.event, queued.data);
  }
}

bool NetSessionManagerBase::SetSessionObject(NetObject* object) {
  if (object == nullptr || sessionObject_.GetValue() != 0) return false;
  sessionObject_ = object->PeekHandle();
  return true;
}

NetObject* NetSessionManagerBase::GetSessionObject() const {
  if (sessionObject_.GetValue() == 0) return nullptr;
  return Corvane::RefTemplate<NetObject>(sessionObject_).GetTyped();
}

NetSessionCom* NetSessionManagerBase::GetSessionCom() const {
  if (sessionObject_.GetValue() == 0) return nullptr;
  return Corvane::RefTemplate<NetSessionCom>(sessionObject_).GetTyped();
}

uint16_t NetSessionManagerBase::GetSessionState() const {
  // The base passes false for hosting, so every station that counts as a client reads the
  // replicated state.
  return SessionStateScriptsRead(NetManagerBase::IsClient(), false, ReplicatedSessionState(), current_);
}

uint16_t NetSessionManagerBase::ReplicatedSessionState() const {
  const NetSessionCom* sessionCom = GetSessionCom();
  const uint16_t held = sessionCom != nullptr ? sessionCom->GetSessionState() : kStateNone;
  return held != kStateNone ? held : current_;
}

void NetSessionManagerBase::CreateSessionObject() {
  NetManagerBase* manager = NetManagerBase::GetInstance();
  // A kept handle blocks a second creation until ForgetSessionObject clears it.
  if (manager == nullptr || !manager->IsRunning() || sessionObject_.GetValue() != 0) return;
  NetSessionCom* sessionCom = NetSessionCom::CreateWellKnown(NetSessionCom::GetWellKnownHandle());
  if (sessionCom == nullptr) return;
  sessionCom->InitializeAsHost();
  SetSessionObject(sessionCom);
  sessionCom->Publish(0);
}

bool NetSessionManagerBase::RequestNextStep(uint16_t state) {
  NetSessionCom* sessionCom = GetSessionCom();
  return sessionCom != nullptr && sessionCom->RequestNextStep(state);
}

bool NetSessionManagerBase::RequestPlayerInfo(uint16_t playerValue, bool invited, uint8_t userIndex,
                                              PlayerInfoReply* reply) {
  NetSessionCom* sessionCom = GetSessionCom();
  if (sessionCom == nullptr) return false;
  PlayerInfoRequest request;
  request.userIndex = userIndex;
  request.station = Corvane::DOCore::GetLocalStation();
  const char* persona = platform::StoreFriends::GetPersonaName();
  // Name and id fall back together: without a persona name the id is sent as 0, even if the store
  // could give one.
  const bool hasStore = persona != nullptr && persona[0] != '\0';
  request.userName = hasStore ? persona : kUnknownMachineName;
  request.values[0] = hasStore ? platform::StoreClient::GetUserId() : 0;
  request.playerValue = playerValue;
  request.invited = invited;
  request.machineName = kUnknownMachineName;
  return sessionCom->SendPlayerInfoRequest(request, reply);
}

bool NetSessionManagerBase::Subscribe(uint32_t mask, Subscriber* callback) {
  for (Subscription& record : subscriptions_) {
    if (record.callback == callback && !record.removed) {
      // One record a callback: subscribing with 0x1 and then 0x4 leaves the mask 0x5, and an event
      // matching both bits still calls it once.
      record.mask |= mask;
      return true;
    }
  }
  subscriptions_.push_back({mask, callback, false});
  return true;
}

bool NetSessionManagerBase::Unsubscribe(Subscriber* callback) {
  auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                         [callback](const Subscription& s) { return s.callback == callback && !s.removed; });
  if (it == subscriptions_.end()) return false;
  // Erasing here would shift the later records under Dispatch's index: with record 1 gone, record
  // 2 moves to 1 while the loop goes on to 2 and skips it.
  if (dispatching_) {
    it->removed = true;
    it->callback = nullptr;
  } else {
    subscriptions_.erase(it);
  }
  return true;
}

// Acts by range: creating is cancelled, joining is cancelled or, once it has failed, left, and
// states 6 to 14 ask for leaving at the next Update. In the idle and searching states it does
// nothing.
void NetSessionManagerBase::RequestLeave() {
  if (pending_ >= kStateLeaving) return;
  NetSessionStateBase* state = GetState(current_);
  if (current_ == kStateCreating) {
    if (state != nullptr) state->Cancel();
  } else if (current_ == kStateJoining) {
    if (state != nullptr && state->GetFailureReason() != 0) {
      RequestState(kStateLeaving, 0);
    } else if (state != nullptr) {
      state->Cancel();
    }
  } else if (current_ >= kStateLobby && current_ <= kStateUnloading) {
    RequestState(kStateLeaving, 0);
  }
}

bool NetSessionManagerBase::CancelCurrentOperation() {
  if (current_ < kStateSearchingLan || current_ > kStateJoining) return false;
  NetSessionStateBase* state = GetState(current_);
  return state != nullptr && state->Cancel();
}

}  // namespace zyn
