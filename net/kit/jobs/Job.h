#pragma once
// A unit of deferred kit work: a reference-counted object with a state that a scheduler
// runs. Derived jobs give Execute; a run that leaves the job Running completes it.
//
//   class Flush : public Corvane::Job {
//     void Execute() override { if (!Done()) Delay(50); }   // again in 50 ms
//   };
//   scheduler.Queue(new Flush);   // the scheduler takes the creator's reference
//
// States: Idle (new) and Ready run at the next pass, Delayed after its delay, Waiting when
// its Poll (or a completion callback) makes it Ready; Completed ones are let go.

#include <cstdint>

#include "net/kit/memory/RefCountedObject.h"
#include "net/kit/time/Time.h"

namespace Corvane {

class Scheduler;
class JobList;

class Job : public RefCountedObject {
 public:
  enum State : uint32_t { kIdle = 0, kDelayed = 1, kWaiting = 2, kReady = 3, kRunning = 4, kCompleted = 5 };

  /// Run when the job completes, with the job and the address of its argument; its
  /// answer is Finish's.
  using CompletionCallback = bool (*)(Job* job, uintptr_t* argument);

  /// The name is for traces; the base job does not keep it.
  explicit Job(const char16_t* name = nullptr);
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  /// Calls Execute.
  virtual void Run() { Execute(); }
  /// The job's work.
  virtual void Execute() = 0;
  /// Called at each dispatch pass while the job is Waiting.
  virtual void Poll() {}
  /// Writes the job's name (and ", suppl=" with the supplement when given) to the trace log.
  virtual void Trace(const char16_t* supplement);
  /// The name traces show ("" for the base job).
  virtual const char16_t* GetName() const { return u""; }
  /// Completed, then the completion callback.
  virtual void Complete();
  /// Whether a flushing scheduler may run the job before its due time.
  virtual bool CanCompleteEarly() const { return false; }

  /// To run again after `ms` milliseconds.
  void Delay(uint32_t ms) {
    state_ = kDelayed;
    delay_ = ms;
  }
  /// To wait until a Poll or a callback makes it ready.
  void Suspend() { state_ = kWaiting; }
  void MakeReady() { state_ = kReady; }
  /// Completed and the completion callback run; answers the callback (true without one).
  bool Finish();
  /// Stores the deadline, runs, completes a job left Running and counts the run.
  void RunOnce(Time deadline);

  void SetCompletionCallback(CompletionCallback callback, uintptr_t argument) {
    callback_ = callback;
    argument_ = argument;
  }
  void SetNeedsInstanceLock(bool needs) { needsInstanceLock_ = needs; }
  bool NeedsInstanceLock() const { return needsInstanceLock_; }

  State GetState() const { return state_; }
  void SetState(State state) { state_ = state; }
  uint32_t GetDelay() const { return delay_; }
  uint32_t GetRunCount() const { return runCount_; }
  /// The deadline of the dispatch that ran the job last (0: none).
  Time GetDeadline() const { return deadline_; }

 private:
  friend class Scheduler;
  friend class JobList;
  /// Where the scheduler keeps the job.
  enum class Place : uint8_t { kNone, kReady, kWaiting, kTimed, kPerDispatch };

  Job* next_ = nullptr;
  Job* previous_ = nullptr;
  CompletionCallback callback_ = nullptr;
  uintptr_t argument_ = 0;
  State state_ = kIdle;
  uint32_t delay_ = 0;
  uint32_t runCount_ = 0;
  Time deadline_;
  bool needsInstanceLock_ = false;
  Place place_ = Place::kNone;
  Time due_;  // while timed: its key
};

}  // namespace Corvane
