#pragma once
// The duplicated-object calls in progress, by the 16-bit call id that travels in their
// messages: an answer finds its call here, a call past its deadline expires here, and the
// calls aimed at a station that went away fail here.
//
//   Corvane::CallRegister calls(scheduler);        // CallRegister::GetInstance() == &calls
//   calls.Register(context);                       // context.GetCallID(): 1, 2, 3 ...
//   Corvane::DOCallContext* found = calls.Find(id);  // with a reference for the caller
//
// Ids are never 0 and never shared by two registered calls; with every id held a call
// cannot be registered.

#include <atomic>
#include <cstdint>
#include <map>

#include "net/kit/jobs/MethodCallJob.h"
#include "net/kit/jobs/PeriodicJob.h"
#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class DOCallContext;
class Scheduler;

class CallRegister {
 public:
  static constexpr uint32_t kDefaultExpiryPeriodMs = 100;
  /// Every id but 0.
  static constexpr uint32_t kMaxCalls = 0xFFFF;

  /// The register of the live object-duplication protocol: the one made last.
  explicit CallRegister(Scheduler& scheduler);
  /// Stops the expiry job and lets go of the calls still held.
  ~CallRegister();
  CallRegister(const CallRegister&) = delete;
  CallRegister& operator=(const CallRegister&) = delete;
  static CallRegister* GetInstance() { return current_.load(std::memory_order_acquire); }

  /// Gives the context its call id and holds a reference to it; false (0xE000000E) when
  /// every id is held.
  bool Register(DOCallContext& context);
  /// Lets go of the context and clears its call id.
  void Unregister(DOCallContext& context);
  /// The call of an id with a reference for the caller, or null.
  DOCallContext* Find(uint16_t callId) const;
  size_t GetCount() const { return calls_.size(); }

  /// Queues the periodic expiry check ("CallRegister::CheckExpiredCalls").
  void StartExpiryJob();
  /// Takes the expiry check off the scheduler (the kit's termination).
  void StopExpiryJob();
  /// Fails every call in progress whose deadline lies before now with ErrorCallTimeout.
  void CheckExpiredCalls(int unused);
  /// Queues a job that fails the calls aimed at the station.
  void QueueCancelCallToStation(DOHandle station);
  /// Fails every call whose target station is `station` with ErrorTargetStationDisconnect.
  void CancelCallToStation(DOHandle station);
  /// Every call hears the core's internal error.
  void NotifyCoreError(uint32_t code);
  /// Every fetch of the object hears the outcome (0x00060001: it arrived).
  void CompleteFetches(DOHandle object, uint32_t outcome);
  /// The first fetch in progress of the object, aimed at the station unless it is 0, with
  /// a reference for the caller; null when none.
  DOCallContext* FindPendingFetch(DOHandle object, DOHandle station) const;
  /// Whether a migration of the object is in progress (towards the station unless it is 0).
  bool HasPendingMigration(DOHandle object, DOHandle station) const;

 private:
  using ExpiryJob = MethodCallJob<CallRegister, int, PeriodicJob>;
  using CancelJob = MethodCallJob<CallRegister, DOHandle, Job>;
  /// The id the next call gets; 0 when every id is held.
  uint16_t NextCallId();
  /// The registered call after the id, with a reference, or null (for visits that call out
  /// without the lock).
  DOCallContext* FindAfter(uint32_t callId) const;
  template <typename Visit>
  void VisitCalls(Visit visit);
  /// The first call in progress of the kind on the object (and station unless 0), with a
  /// reference, or null.
  DOCallContext* FindInProgress(uint32_t kind, DOHandle object, DOHandle station) const;

  static inline std::atomic<CallRegister*> current_{nullptr};
  CallRegister* previous_;
  Scheduler& scheduler_;
  std::map<uint16_t, DOCallContext*> calls_;
  uint16_t nextId_ = 1;
  ExpiryJob* expiryJob_ = nullptr;
};

}  // namespace Corvane
