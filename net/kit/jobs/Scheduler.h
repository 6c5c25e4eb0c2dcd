#pragma once
// Runs the kit's jobs. Jobs wait in four places: ready (run at the next pass), waiting
// (polled at each pass), timed (due at a kit time) and per-dispatch (run at both ends of
// every Dispatch). Dispatch is called by the kit's worker thread or, single-threaded, by
// the owner's own loop.
//
//   Corvane::Scheduler scheduler(8, nullptr);
//   scheduler.Queue(job);                          // takes the caller's reference
//   scheduler.Dispatch(Corvane::Scheduler::kNoTimeout, 0);   // until nothing is left to do
//
// Locks: the execution lock is held while a job runs, the queue lock over the containers;
// both are inert while the kit runs single-threaded.

#include <cstdint>
#include <map>
#include <vector>

#include "net/kit/jobs/Job.h"
#include "net/kit/jobs/JobList.h"
#include "net/kit/jobs/WorkerThreads.h"
#include "net/kit/statistics/ProfilingUnit.h"
#include "net/kit/threads/CriticalSection.h"
#include "net/kit/threads/EventPool.h"
#include "net/kit/threads/SingleThreadCallPolicy.h"
#include "net/kit/time/GaugeCounter.h"
#include "net/kit/time/Stopwatch.h"

namespace Corvane {

class Scheduler : public RootObject {
 public:
  /// Dispatch without a time limit.
  static constexpr int32_t kNoTimeout = -1;
  /// Dispatch flags: keep dispatching and waiting for work until the time-out; run only
  /// the per-dispatch jobs.
  static constexpr uint32_t kKeepDispatching = 1;
  static constexpr uint32_t kPerDispatchOnly = 2;
  /// Milliseconds between two dispatches above which a warning is logged, by default.
  static constexpr uint32_t kLongDelayThresholdMs = 1000;

  /// The scheduler's own worker thread: each turn is Dispatch(100, kKeepDispatching).
  class SchedulerWorkerThread : public WorkerThreads {
   public:
    explicit SchedulerWorkerThread(Scheduler& scheduler) : scheduler_(scheduler) {}
    ~SchedulerWorkerThread() override;

   protected:
    void Work() override;

   private:
    static constexpr int32_t kTurnMs = 100;
    Scheduler& scheduler_;
  };

  /// The execution lock takes `firstLockLevel`, the queue lock twice it. Without a set of
  /// worker threads the scheduler makes its own (not started).
  Scheduler(uint32_t firstLockLevel, WorkerThreads* workers);
  /// Stops and deletes the workers, then lets every job go.
  ~Scheduler() override;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Keeps a job by its state (Idle becomes Ready); takes the caller's reference.
  void Queue(Job* job, bool atFront = false);
  /// Takes a job out of whichever container holds it (or keeps the current one from
  /// running) and lets its reference go; false when none holds it.
  bool Remove(Job* job);
  /// At the front of the per-dispatch jobs, with the caller's reference.
  void AddPerDispatchJob(Job* job);
  /// Out of the per-dispatch jobs, and released.
  void RemovePerDispatchJob(Job* job);

  /// Runs jobs; timeout in ms (kNoTimeout: none), flags kKeepDispatching, kPerDispatchOnly.
  void Dispatch(int32_t timeoutMs, uint32_t flags);

  /// Dispatches the current instance's scheduler for the time-out when it has no running
  /// worker threads (waiting code makes progress so when nobody else dispatches).
  static void DispatchCurrent(int32_t timeoutMs);
  /// Runs the current instance's per-dispatch jobs once, with no deadline, when its
  /// scheduler has no running worker threads.
  static void RunTransportJobsOnly();

  /// Timed, waiting and ready jobs.
  uint32_t CountJobs();
  /// Empties the ready and waiting jobs and the timed ones without letting them go.
  void Clear();
  /// While set, due-early jobs (see Job::CanCompleteEarly) are promoted at once.
  void SetFlush(bool flush) { flush_ = flush; }

  WorkerThreads* GetWorkerThreads() const { return workers_; }
  bool HasRunningWorkers() const { return workers_ != nullptr && workers_->GetState() == WorkerThreads::kRunning; }
  CriticalSection& GetExecutionLock() { return executionLock_; }
  /// True on the thread inside Dispatch.
  bool IsDispatchingThread() const { return callPolicy_.IsOwner(); }
  uint32_t GetDispatchDepth() const { return callPolicy_.GetDepth(); }
  GaugeCounter& GetJobCounter() { return jobCounter_; }
  GaugeCounter& GetBusyRatio() { return busyRatio_; }
  ProfilingUnit& GetJobProcessing() { return jobProcessing_; }
  ProfilingUnit& GetDispatchProfile() { return dispatchProfile_; }

  static void SetLongDelayThreshold(uint32_t ms);

 private:
  void QueueLocked(Job* job, bool atFront);
  /// Due timed jobs and polled waiting ones to the ready list; true when any went there.
  bool PromoteDueJobs();
  void RunPerDispatchJobs(Time deadline);
  void ExecuteJob(Job* job, Time deadline);
  void ProcessJobs(Time deadline);
  void Wait(int64_t limitMs);
  void UpdateBusyRatio(uint64_t now);
  void SignalWakeUp();

  Job* current_ = nullptr;
  bool currentValid_ = false;
  WorkerThreads* workers_;
  EventPool wakeUp_{1};
  EventPool::Waiter* wakeUpWaiter_;
  CriticalSection executionLock_;
  CriticalSection queueLock_;
  JobList ready_;
  JobList waiting_;
  // Not intrusive: a per-dispatch job that a run leaves waiting or delayed is kept in
  // the ordinary containers too.
  std::vector<Job*> perDispatch_;
  std::multimap<uint64_t, Job*> timed_;
  bool flush_ = false;
  GaugeCounter jobCounter_;
  GaugeCounter busyRatio_;
  ProfilingUnit jobProcessing_;
  ProfilingUnit dispatchProfile_;
  uint64_t previousPassStart_ = 0;
  uint64_t previousPassEnd_ = 0;
  SingleThreadCallPolicy callPolicy_;
  Stopwatch sinceDispatch_;
  bool dispatchedOnce_ = false;
};

}  // namespace Corvane
