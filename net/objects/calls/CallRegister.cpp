/*
 * Tracks calls in a map ordered by id and ends them when a deadline passes, a station goes away or
 * a fetched object arrives. Register gives a call its id and takes a reference; the call's own
 * completion leads back to Unregister, which undoes both. The bulk operations go through
 * VisitCalls, which calls out without the register's lock because a visited call may leave the
 * map. Lookups that return a context add a reference that the caller must release.
 */
#include "net/objects/calls/CallRegister.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/settings/NamedParameter.h"
#include "net/kit/time/KitClock.h"
#include "net/objects/calls/DOCallContext.h"

namespace Corvane {

namespace {

// A missing, zero or negative setting gives the default of 100 ms. The value is read when the
// expiry job is made, so a later change waits for the next StartExpiryJob.
uint32_t ExpiryPeriod() {
  const NamedParameter* period = FindNamedParameter(u"CallRegisterCheckExpiredCalls");
  return period != nullptr && period->GetValue() > 0 ? static_cast<uint32_t>(period->GetValue())
                                                      : CallRegister::kDefaultExpiryPeriodMs;
}

}  // namespace

CallRegister::CallRegister(Scheduler& scheduler)
    : previous_(current_.exchange(this, std::memory_order_acq_rel)), scheduler_(scheduler) {}

CallRegister::~CallRegister() {
  // The job calls back into this register, so it has to go before the calls do.
  StopExpiryJob();
  {
    MainLockHold hold;
    for (auto& [id, context] : calls_) {
      // Cleared before the release: if that destroys the context, its completion sees id 0 and
      // does not call Unregister, which would erase from the map during this loop.
      context->SetCallID(0);
      context->Release();
    }
    calls_.clear();
  }
  CallRegister* self = this;
  // The earlier register comes back only if this one is still current; one made later stays in
  // place.
  current_.compare_exchange_strong(self, previous_, std::memory_order_acq_rel);
}

// The caller holds the main lock. Ids go round instead of being reused at once: after 0xFFFF the
// counter wraps to 0 and is set to 1, and ids still held are skipped. A freed id therefore returns
// only after a full round.
uint16_t CallRegister::NextCallId() {
  if (calls_.size() >= kMaxCalls) return 0;
  uint16_t id = nextId_;
  while (id == 0 || calls_.count(id) != 0) ++id;  // a free id exists: the loop ends
  nextId_ = static_cast<uint16_t>(id + 1);
  if (nextId_ == 0) nextId_ = 1;
  return id;
}

bool CallRegister::Register(DOCallContext& context) {
  MainLockHold hold;
  const uint16_t id = NextCallId();
  if (id == 0) {
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  context.SetCallID(id);
  context.AddRef();
  calls_[id] = &context;
  return true;
}

void CallRegister::Unregister(DOCallContext& context) {
  DOCallContext* held = nullptr;
  {
    MainLockHold hold;
    const auto found = calls_.find(context.GetCallID());
    // The pointer is compared as well as the id, so a context that has already left (id 0), or one
    // that got the same id from another register, removes nothing.
    if (found == calls_.end() || found->second != &context) return;
    calls_.erase(found);
    context.SetCallID(0);
    held = &context;
  }
  // Released outside the hold above, since this may be the last reference and run the context's
  // destructor.
  held->Release();
}

DOCallContext* CallRegister::Find(uint16_t callId) const {
  MainLockHold hold;
  const auto found = calls_.find(callId);
  if (found == calls_.end()) return nullptr;
  found->second->AddRef();
  return found->second;
}

DOCallContext* CallRegister::FindAfter(uint32_t callId) const {
  MainLockHold hold;
  const auto found = calls_.upper_bound(static_cast<uint16_t>(callId));
  // Cast to 16 bits, 0x10000 becomes 0 and would start the walk again at the first call, so the
  // uncast value is tested too.
  if (callId > 0xFFFF || found == calls_.end()) return nullptr;
  found->second->AddRef();
  return found->second;
}

// Visits in rising id order. With calls 3, 7 and 9, if the visit to 3 ends 7, the next one visited
// is 9; a call registered meanwhile is visited only if its id lies further on.
template <typename Visit>
void CallRegister::VisitCalls(Visit visit) {
  // The lock is held only to find the next call; the visit calls out with a reference of
  // its own, so calls that come and go meanwhile neither break it nor get visited twice.
  uint32_t last = 0;
  while (DOCallContext* context = FindAfter(last)) {
    // A call that already left keeps id 0; the next one lies after the id it had.
    const uint16_t id = context->GetCallID();
    visit(*context);
    last = id != 0 ? id : last + 1;
    context->Release();
  }
}

void CallRegister::StartExpiryJob() {
  if (expiryJob_ != nullptr) return;
  expiryJob_ = new ExpiryJob(this, &CallRegister::CheckExpiredCalls, 0, ExpiryPeriod(), u"CallRegister::CheckExpiredCalls");
  expiryJob_->AddRef();  // the scheduler holds one, the register the other
  scheduler_.Queue(expiryJob_);
}

// Clearing the pointer makes a second stop do nothing and lets StartExpiryJob make a new job.
void CallRegister::StopExpiryJob() {
  if (expiryJob_ == nullptr) return;
  scheduler_.Remove(expiryJob_);
  expiryJob_->SetState(Job::kCompleted);
  expiryJob_->Release();
  expiryJob_ = nullptr;
}

void CallRegister::CheckExpiredCalls(int /*unused*/) {
  const uint64_t now = GetKitTime();
  VisitCalls([now](DOCallContext& context) {
    // Deadline 0 means no limit. The comparison is strict: a deadline of 500 still stands at time
    // 500 and expires at 501.
    if (context.GetState() == CallContext::kCallInProgress && context.GetDeadline() != 0 && context.GetDeadline() < now) {
      context.Complete(CallContext::kFailed, Result(kOutcomeErrorCallTimeout));
    }
  });
}

void CallRegister::QueueCancelCallToStation(DOHandle station) {
  scheduler_.Queue(new CancelJob(this, &CallRegister::CancelCallToStation, station, u"CallRegister::CancelCallToStation"));
}

void CallRegister::CancelCallToStation(DOHandle station) {
  VisitCalls([station](DOCallContext& context) {
    if (context.GetTargetStation() == station) context.OnTargetStationDisconnect();
  });
}

void CallRegister::NotifyCoreError(uint32_t code) {
  VisitCalls([code](DOCallContext& context) { context.OnCoreError(code); });
}

void CallRegister::CompleteFetches(DOHandle object, uint32_t outcome) {
  VisitCalls([object, outcome](DOCallContext& context) {
    if (context.GetKind() == DOCallContext::kKindFetch && context.GetTargetObject() == object) {
      context.ProcessCallOutcome(DOHandle(), outcome);
    }
  });
}

// First means lowest id, which need not be the oldest call once the ids have wrapped.
DOCallContext* CallRegister::FindInProgress(uint32_t kind, DOHandle object, DOHandle station) const {
  MainLockHold hold;
  for (const auto& [id, context] : calls_) {
    if (context->GetKind() != kind || context->GetState() != CallContext::kCallInProgress) continue;
    if (context->GetTargetObject() != object) continue;
    if (!station.IsEmpty() && context->GetTargetStation() != station) continue;
    context->AddRef();
    return context;
  }
  return nullptr;
}

DOCallContext* CallRegister::FindPendingFetch(DOHandle object, DOHandle station) const {
  return FindInProgress(DOCallContext::kKindFetch, object, station);
}

bool CallRegister::HasPendingMigration(DOHandle object, DOHandle station) const {
  DOCallContext* migration = FindInProgress(DOCallContext::kKindMigration, object, station);
  if (migration == nullptr) return false;
  // The search adds a reference even for this yes-or-no question, so it is given back here.
  migration->Release();
  return true;
}

}  // namespace Corvane
