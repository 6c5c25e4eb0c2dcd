#pragma once
// The job that connects the local station to another one, or disconnects it: a sequence
// of named steps. The station manager keeps at most one running and one queued per
// station and hears of every job's end once.
//
//   manager.QueueJob(job);   // runs now, or after the job already running for the station

#include <cstdint>

#include "net/kit/jobs/StepSequenceJob.h"
#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class StationManager;

class JobChangeConnection : public StepSequenceJob {
 public:
  /// What each kind promises the station's connection status will be.
  static constexpr uint32_t kPromisesConnected = 2;
  static constexpr uint32_t kPromisesDisconnected = 0;

  /// A connection job (true) or a disconnection job, for the station.
  JobChangeConnection(DOHandle station, bool connects, const char16_t* name);
  /// The manager that queued it hears of its end, if it has not yet.
  ~JobChangeConnection() override;

  DOHandle GetStation() const { return station_; }
  bool IsConnection() const { return connects_; }
  /// 1 for a connection job, 0 for a disconnection job.
  uint32_t GetConnectionKind() const { return connects_ ? 1 : 0; }
  uint32_t GetPromisedStatus() const { return connects_ ? kPromisesConnected : kPromisesDisconnected; }
  /// What the job adds to the station manager's trace of it with the flags (nothing).
  virtual void TraceStation(uint32_t /*flags*/) {}
  /// Asks a running job to stop at its next step.
  void SetCancel() { cancelled_ = true; }
  bool IsCancelled() const { return cancelled_; }
  /// The manager that keeps the job; it is told once, when the job ends.
  void SetManager(StationManager* manager) { manager_ = manager; }
  StationManager* GetManager() const { return manager_; }
  /// Tells the manager, once.
  void NotifyDone();
  /// Tells the manager (if not yet) and finishes: the station's queued job may start.
  void End() {
    NotifyDone();
    Finish();
  }
  bool HasNotifiedDone() const { return notified_; }

 private:
  DOHandle station_;
  bool connects_;
  bool cancelled_ = false;
  bool notified_ = false;
  StationManager* manager_ = nullptr;
};

}  // namespace Corvane
