#pragma once
// The job that connects the local station to another one, or disconnects it: the station
// manager keeps at most one running and one queued per station. The connection sequences
// themselves derive from it; the manager hears of every job's end once.
//
//   manager.QueueJob(job);   // runs now, or after the job already running for the station

#include "net/kit/jobs/Job.h"
#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class StationManager;

class JobChangeConnection : public Job {
 public:
  /// A connection job (true) or a disconnection job, for the station.
  JobChangeConnection(DOHandle station, bool connects, const char16_t* name);
  /// The manager that queued it hears of its end, if it has not yet.
  ~JobChangeConnection() override;

  DOHandle GetStation() const { return station_; }
  bool IsConnection() const { return connects_; }
  /// Asks a running job to stop at its next step.
  void SetCancel() { cancelled_ = true; }
  bool IsCancelled() const { return cancelled_; }
  /// The manager that keeps the job; it is told once, when the job ends.
  void SetManager(StationManager* manager) { manager_ = manager; }
  /// Tells the manager, once.
  void NotifyDone();

 private:
  DOHandle station_;
  bool connects_;
  bool cancelled_ = false;
  StationManager* manager_ = nullptr;
};

}  // namespace Corvane
