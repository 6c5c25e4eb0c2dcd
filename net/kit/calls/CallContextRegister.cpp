#include "net/kit/calls/CallContextRegister.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/core/Core.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/settings/NamedParameter.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {

// Holds the kit's main lock, the lock of the store, for a scope.
class StoreLockHold {
 public:
  StoreLockHold() : lock_(Core::GetMainLock()) {
    if (lock_ != nullptr) lock_->Enter();
  }
  ~StoreLockHold() {
    if (lock_ != nullptr) lock_->Leave();
  }
  StoreLockHold(const StoreLockHold&) = delete;
  StoreLockHold& operator=(const StoreLockHold&) = delete;

 private:
  CriticalSection* lock_;
};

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
    context->SetState(CallContext::kCancelled, Result(), true);
  }
  calls_.clear();
  if (expiryJob_ != nullptr) BeginTermination();
}

uint32_t CallContextRegister::Register(CallContext* context) {
  StoreLockHold hold;
  const uint32_t key = nextKey_++;
  calls_[key] = context;
  return key;
}

void CallContextRegister::Unregister(uint32_t key) {
  StoreLockHold hold;
  calls_.erase(key);
}

CallContext* CallContextRegister::Find(uint32_t key) const {
  StoreLockHold hold;
  const auto found = calls_.find(key);
  return found != calls_.end() ? found->second : nullptr;
}

void CallContextRegister::CheckExpiredCalls(int /*unused*/) {
  StoreLockHold hold;
  const uint64_t now = GetKitTime();
  for (auto entry = calls_.begin(); entry != calls_.end();) {
    CallContext* context = entry->second;
    ++entry;  // the failure removes the context from the map
    if (context->GetState() == CallContext::kCallInProgress && context->GetDeadline() != 0 && context->GetDeadline() < now) {
      context->SetFailure(Result(kOutcomeExpired));
    }
  }
}

void CallContextRegister::CancelCallsOnEndPoint(const EndPoint* endPoint, uint32_t connectionKey) {
  StoreLockHold hold;
  for (auto entry = calls_.begin(); entry != calls_.end();) {
    CallContext* context = entry->second;
    ++entry;  // the failure removes the context from the map
    const bool onEndPoint = context->GetEndPoint() == endPoint ||
                            (connectionKey != 0 && context->GetConnectionKey() == connectionKey);
    if (context->GetState() == CallContext::kCallInProgress && onEndPoint) {
      context->SetFailure(Result(kOutcomeEndPointGone));
    }
  }
}

bool CallContextRegister::BeginInitialization() {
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
  scheduler_.Remove(expiryJob_);
  expiryJob_->SetState(Job::kCompleted);
  expiryJob_->Release();
  expiryJob_ = nullptr;
  return true;
}

}  // namespace Corvane
