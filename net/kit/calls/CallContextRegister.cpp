/*
 * Maps keys to calls in progress, so that an answer can find its call and a periodic job can fail
 * the calls past their deadline. A call enters through its StartAndRegister and is taken out by
 * its own SetState, which is why the loops here step their iterator before they change a call. The
 * map does not own its calls. The sweeps hold the main lock throughout, so completion callbacks
 * they set off run under it.
 */
#include "net/kit/calls/CallContextRegister.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/settings/NamedParameter.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {

// A parameter that is absent, zero or negative gives the default period.
uint32_t ExpiryPeriod() {
  const NamedParameter* period = FindNamedParameter(u"CallContextRegisterCheckExpiredCalls");
  return period != nullptr && period->GetValue() > 0 ? static_cast<uint32_t>(period->GetValue())
                                                      : CallContextRegister::kDefaultExpiryPeriodMs;
}

}  // namespace

CallContextRegister::CallContextRegister(Scheduler& scheduler)
    : SystemComponent(u"CallContextRegister"), scheduler_(scheduler) {}

CallContextRegister::~CallContextRegister() {
  if (!calls_.empty() && EventLog::GetInstance().Passes(kLogError)) {
    Corvane::Trace(kLogError, "%s", "Canceling pending calls on teardown.");
  }
  for (auto entry = calls_.begin(); entry != calls_.end();) {
    CallContext* context = entry->second;
    ++entry;  // the change below unregisters the context
    // Its completion may let go of the last other reference (a job that owned it).
    context->AddRef();
    // SetState is used because Cancel would leave a call without a cancel handler in progress.
    context->SetState(CallContext::kCancelled, Result(), true);
    context->Release();
  }
  calls_.clear();
  // The job calls back into this object, so it must be out of the scheduler before the object
  // goes, even if nobody ended the register first.
  if (expiryJob_ != nullptr) BeginTermination();
}

uint32_t CallContextRegister::Register(CallContext* context) {
  MainLockHold hold;
  const uint32_t key = nextKey_++;
  calls_[key] = context;
  return key;
}

void CallContextRegister::Unregister(uint32_t key) {
  MainLockHold hold;
  calls_.erase(key);
}

// The lock is let go on return and no reference is added, so keeping the call alive is up to the
// caller.
CallContext* CallContextRegister::Find(uint32_t key) const {
  MainLockHold hold;
  const auto found = calls_.find(key);
  return found != calls_.end() ? found->second : nullptr;
}

void CallContextRegister::TraceCalls() const {
  MainLockHold hold;
  for (const auto& [key, context] : calls_) context->TraceCall();
}

void CallContextRegister::CheckExpiredCalls(int /*unused*/) {
  MainLockHold hold;
  const uint64_t now = GetKitTime();
  for (auto entry = calls_.begin(); entry != calls_.end();) {
    CallContext* context = entry->second;
    ++entry;  // the failure removes the context from the map
    // A deadline of 500 still stands at time 500 and fails at 501, the same rule as in
    // WaitForOutcome. A deadline of 0 never expires.
    if (context->GetState() == CallContext::kCallInProgress && context->GetDeadline() != 0 && context->GetDeadline() < now) {
      context->SetFailure(Result(kOutcomeExpired));
    }
  }
}

void CallContextRegister::CancelCallsOnEndPoint(const EndPoint* endPoint, uint32_t connectionKey) {
  MainLockHold hold;
  for (auto entry = calls_.begin(); entry != calls_.end();) {
    CallContext* context = entry->second;
    ++entry;  // the failure removes the context from the map
    // Key 0 means no connection; comparing it would match the calls that were never given one.
    const bool onEndPoint = context->GetEndPoint() == endPoint ||
                            (connectionKey != 0 && context->GetConnectionKey() == connectionKey);
    if (context->GetState() == CallContext::kCallInProgress && onEndPoint) {
      context->SetFailure(Result(kOutcomeEndPointGone));
    }
  }
}

bool CallContextRegister::BeginInitialization() {
  // A repeated call must not queue a second job.
  if (expiryJob_ != nullptr) return true;
  expiryJob_ = new ExpiryJob(this, &CallContextRegister::CheckExpiredCalls, 0, ExpiryPeriod(),
                             u"CallContextRegister::CheckExpiredCalls");
  if (expiryJob_ == nullptr) return false;
  expiryJob_->AddRef();  // the scheduler holds one, the register the other
  scheduler_.Queue(expiryJob_);
  return true;
}

bool CallContextRegister::BeginTermination() {
  if (expiryJob_ == nullptr) return true;
  // The job leaves the scheduler before the register gives up its own reference. Clearing the
  // pointer turns a second termination, such as the destructor's, into a no-op and lets
  // initialization run again.
  scheduler_.Remove(expiryJob_);
  expiryJob_->SetState(Job::kCompleted);
  expiryJob_->Release();
  expiryJob_ = nullptr;
  return true;
}

}  // namespace Corvane
