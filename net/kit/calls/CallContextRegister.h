#pragma once
// The started call contexts that are not duplicated-object calls (protocol calls,
// discovery rounds), under 32-bit keys, so an answer finds its call again; a periodic job
// fails the calls whose deadline has passed. A component of the kit's "Core" group: its
// start queues the job, its stop takes it off the scheduler.
//
//   context->StartAndRegister();                 // the context keeps its key
//   ...
//   CallContext* call = core->GetCallContextRegister()->Find(key);

#include <cstdint>
#include <map>

#include "net/kit/components/SystemComponent.h"
#include "net/kit/jobs/MethodCallJob.h"
#include "net/kit/jobs/PeriodicJob.h"

namespace Corvane {

class CallContext;
class EndPoint;
class Scheduler;

class CallContextRegister : public SystemComponent {
 public:
  /// The expiry job's period when the named parameter is missing.
  static constexpr uint32_t kDefaultExpiryPeriodMs = 100;

  explicit CallContextRegister(Scheduler& scheduler);
  /// Cancels the calls still registered ("Canceling pending calls on teardown.").
  ~CallContextRegister() override;

  /// The call's key (the next one, from 1).
  uint32_t Register(CallContext* context);
  void Unregister(uint32_t key);
  /// The context of a key (null when none); no reference is taken.
  CallContext* Find(uint32_t key) const;
  /// Fails every call in progress whose deadline lies before now with 0x8001000B.
  void CheckExpiredCalls(int unused);
  /// Fails with 0x80010004 every call in progress sent over the end point or, when the
  /// connection key is not 0, carrying that key: the end point went away.
  void CancelCallsOnEndPoint(const EndPoint* endPoint, uint32_t connectionKey);
  /// Writes every registered call to the event log, in key order.
  void TraceCalls() const;
  size_t GetCount() const { return calls_.size(); }

 protected:
  /// Queues the expiry job.
  bool BeginInitialization() override;
  /// Takes the expiry job off the scheduler and lets it go.
  bool BeginTermination() override;

 private:
  using ExpiryJob = MethodCallJob<CallContextRegister, int, PeriodicJob>;

  Scheduler& scheduler_;
  std::map<uint32_t, CallContext*> calls_;
  uint32_t nextKey_ = 1;
  ExpiryJob* expiryJob_ = nullptr;
};

}  // namespace Corvane
