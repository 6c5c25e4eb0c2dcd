/*
 * Files each queued job by its state into a ready list, a waiting list or a map ordered by due
 * time. A pass moves due jobs and waiting ones that became ready to the ready list, runs that list
 * one by one, and files each job again by its new state or releases it when completed. The
 * reference given to Queue travels with the job through these moves. Where both locks are taken,
 * the execution lock comes first; the reverse order could deadlock.
 */
#include "net/kit/jobs/Scheduler.h"

#include <algorithm>
#include <atomic>

#include "net/kit/instances/InstanceControl.h"
#include "net/kit/log/Log.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

namespace {

constexpr uint32_t kJobCounterPeriodMs = 60000;
constexpr uint32_t kBusyRatioPeriodMs = 2000;
constexpr uint64_t kPercent = 100;
constexpr uint64_t kSchedulerUsPerMs = 1000;

std::atomic<uint32_t> gLongDelayThresholdMs{Scheduler::kLongDelayThresholdMs};

uint64_t Now() { return GetKitTime(); }

bool IsPast(Time deadline) { return deadline.value != 0 && Now() >= deadline.value; }

}  // namespace

// Stops here, while Work is still this class's override: once the base destructor runs, a thread
// still turning would call a pure virtual function.
Scheduler::SchedulerWorkerThread::~SchedulerWorkerThread() { Stop(); }

void Scheduler::SchedulerWorkerThread::Work() { scheduler_.Dispatch(kTurnMs, kKeepDispatching); }

// Takes ownership of `workers`. The set made here receives *this before the later members exist,
// which works because it only stores the reference.
Scheduler::Scheduler(uint32_t firstLockLevel, WorkerThreads* workers)
    : workers_(workers != nullptr ? workers : new SchedulerWorkerThread(*this)),
      wakeUpWaiter_(wakeUp_.Register(0, 0)),
      executionLock_(firstLockLevel),
      queueLock_(firstLockLevel * 2),
      jobCounter_(u"Scheduler Jobs", true, kJobCounterPeriodMs),
      busyRatio_(u"Scheduler Busy Ratio", true, kBusyRatioPeriodMs),
      jobProcessing_(u"JobProcessing", 0),
      dispatchProfile_(u"SchedulerDispatch", 0) {}

Scheduler::~Scheduler() {
  // The workers go first, since their turns use the containers emptied below.
  if (workers_ != nullptr) workers_->Stop();
  delete workers_;
  workers_ = nullptr;
  for (Job* job : perDispatch_) job->Release();
  perDispatch_.clear();
  if (wakeUpWaiter_ != nullptr) wakeUp_.Unregister(wakeUpWaiter_);
  // The containers' references go with them.
  std::vector<Job*> held;
  for (const auto& [due, job] : timed_) held.push_back(job);
  for (JobList* list : {&ready_, &waiting_}) {
    while (Job* job = list->PopFront()) held.push_back(job);
  }
  timed_.clear();
  for (Job* job : held) {
    job->place_ = Job::Place::kNone;
    job->Release();
  }
}

void Scheduler::SetLongDelayThreshold(uint32_t ms) { gLongDelayThresholdMs.store(ms, std::memory_order_relaxed); }

// The caller holds the queue lock. A delayed job ignores atFront, as its place follows from its
// due time: a delay of 100 at 5000 gives 5100.
void Scheduler::QueueLocked(Job* job, bool atFront) {
  jobCounter_.Add(1);
  if (job->GetState() == Job::kIdle) job->MakeReady();
  switch (job->GetState()) {
    case Job::kReady:
      if (atFront) ready_.PushFront(job, Job::Place::kReady); else ready_.PushBack(job, Job::Place::kReady);
      break;
    case Job::kDelayed:
      job->due_ = Time{Now() + job->GetDelay()};
      timed_.emplace(job->due_.value, job);
      job->place_ = Job::Place::kTimed;
      break;
    case Job::kWaiting:
      if (atFront) waiting_.PushFront(job, Job::Place::kWaiting); else waiting_.PushBack(job, Job::Place::kWaiting);
      break;
    default:  // running and completed jobs are not kept
      break;
  }
  // A thread in Wait chose its sleep from the earliest due time it saw; without the signal, an
  // earlier job would start late.
  SignalWakeUp();
}

void Scheduler::SignalWakeUp() {
  // A set event stays set until a waiter takes it, and that waiter then looks at the
  // containers under the queue lock, so setting it again would change nothing.
  if (!wakeUp_.IsSignalled(wakeUpWaiter_)) wakeUp_.Signal(wakeUpWaiter_);
}

void Scheduler::Queue(Job* job, bool atFront) {
  ScopedCS hold(queueLock_);
  QueueLocked(job, atFront);
}

bool Scheduler::Remove(Job* job) {
  ScopedCS execution(executionLock_);
  ScopedCS queue(queueLock_);
  bool found = true;
  switch (job->place_) {
    case Job::Place::kTimed: {
      // Several jobs can share a due time, so the key narrows the search and the pointer decides.
      // due_ must not change while the job is timed.
      auto [first, last] = timed_.equal_range(job->due_.value);
      auto entry = std::find_if(first, last, [job](const auto& e) { return e.second == job; });
      if (entry == last) {
        found = false;
        break;
      }
      timed_.erase(entry);
      job->place_ = Job::Place::kNone;
      SignalWakeUp();
      break;
    }
    case Job::Place::kReady: ready_.Unlink(job); break;
    case Job::Place::kWaiting: waiting_.Unlink(job); break;
    default: found = false; break;
  }
  if (!found) {
    if (job != current_ || !currentValid_) return false;
    currentValid_ = false;  // popped but not run yet: it is not run
  }
  jobCounter_.Subtract(1);
  job->Release();
  return true;
}

void Scheduler::AddPerDispatchJob(Job* job) {
  ScopedCS hold(queueLock_);
  perDispatch_.insert(perDispatch_.begin(), job);
}

void Scheduler::RemovePerDispatchJob(Job* job) {
  ScopedCS hold(queueLock_);
  const auto found = std::find(perDispatch_.begin(), perDispatch_.end(), job);
  if (found == perDispatch_.end()) return;
  perDispatch_.erase(found);
  job->Release();
}

bool Scheduler::PromoteDueJobs() {
  ScopedCS execution(executionLock_);
  ScopedCS queue(queueLock_);
  bool promoted = false;
  const uint64_t now = Now();
  for (auto entry = timed_.begin(); entry != timed_.end();) {
    Job* job = entry->second;
    const bool early = (flush_ && job->CanCompleteEarly()) || job->GetState() == Job::kCompleted;
    // The map is in order of due time, so the first job neither due nor early ends the scan: at
    // 250, delayed jobs due at 100 and 200 move and one due at 900 stays.
    if (!early && entry->first > now) break;
    entry = timed_.erase(entry);
    job->place_ = Job::Place::kNone;
    // QueueLocked counts the job again, so a move leaves the counter unchanged; the reference
    // moves along without an AddRef.
    jobCounter_.Subtract(1);
    if (job->GetState() == Job::kDelayed) {
      job->MakeReady();
      QueueLocked(job, false);
      promoted = true;
    } else {
      job->Release();
    }
  }
  for (Job* job = waiting_.GetHead(); job != nullptr;) {
    Job* next = job->next_;
    if (job->GetState() == Job::kWaiting) job->Poll();
    switch (job->GetState()) {
      case Job::kReady:
        waiting_.Unlink(job);
        jobCounter_.Subtract(1);
        QueueLocked(job, false);
        promoted = true;
        break;
      case Job::kCompleted:
        waiting_.Unlink(job);
        jobCounter_.Subtract(1);
        job->Release();
        break;
      default:  // still waiting, or changed in a way the pass leaves alone
        break;
    }
    job = next;
  }
  return promoted;
}

void Scheduler::RunPerDispatchJobs(Time deadline) {
  std::vector<Job*> jobs;
  {
    ScopedCS hold(queueLock_);
    jobs = perDispatch_;
  }
  for (Job* job : jobs) {
    // A second reference beside the per-dispatch one: released on completion, otherwise handed to
    // Queue.
    job->AddRef();
    job->SetState(Job::kRunning);
    job->RunOnce(deadline);
    if (job->GetState() == Job::kCompleted) {
      job->Release();
    } else {
      Queue(job);
    }
    job->SetState(Job::kIdle);
  }
}

void Scheduler::ExecuteJob(Job* job, Time deadline) {
  if (job->GetState() == Job::kReady) {
    job->SetState(Job::kRunning);
    job->RunOnce(deadline);
  }
  if (job->GetState() == Job::kCompleted) {
    job->Release();
  } else {
    Queue(job);
  }
}

void Scheduler::ProcessJobs(Time deadline) {
  // Without this first promotion, due jobs would wait until the ready list ran empty.
  PromoteDueJobs();
  // One reading per job: each job's time runs from the end of the one before (its pop
  // and locks included).
  Stopwatch watch;
  for (;;) {
    Job* current = nullptr;
    {
      ScopedCS hold(queueLock_);
      current = ready_.PopFront();
      if (current != nullptr) {
        // The queue's reference may go in ExecuteJob or Remove, so the run holds its own. A job
        // queued with one reference has two here, one after completing, and none after the Release
        // below.
        current->AddRef();
        current_ = current;
        currentValid_ = true;
        jobCounter_.Subtract(1);
      }
    }
    bool lastPass = false;
    if (current != nullptr) {
      // Asked once and kept, so Leave matches Enter even if the run changes the answer.
      const bool instanceLock = current->NeedsInstanceLock();
      if (instanceLock) GetInstanceLock().Enter();
      executionLock_.Enter();
      // Remove clears currentValid_ under the execution lock, so a job taken back between its pop
      // and this point is skipped.
      if (currentValid_) ExecuteJob(current, deadline);
      {
        ScopedCS hold(queueLock_);
        current_ = nullptr;
        currentValid_ = false;
      }
      current->Release();  // the running reference
      executionLock_.Leave();
      if (instanceLock) GetInstanceLock().Leave();
      jobProcessing_.Add(watch.Elapsed(true));
    } else {
      lastPass = !PromoteDueJobs();
    }
    // Checked after a job, so even a deadline already past lets one ready job run.
    if (IsPast(deadline) || lastPass) return;
  }
}

// Sets the busy share of the last pass and the gap after it: a pass from 1000 to 1030 and a new
// start at 1100 give 30 * 100 / (30 + 70) = 30 percent.
void Scheduler::UpdateBusyRatio(uint64_t now) {
  if (previousPassStart_ != 0 && previousPassEnd_ != 0) {
    const uint64_t busy = previousPassEnd_ - previousPassStart_;
    const uint64_t idle = now - previousPassEnd_;
    if (busy + idle > 0) busyRatio_.Set(static_cast<uint32_t>(busy * kPercent / (busy + idle)));
  }
  previousPassStart_ = now;
}

void Scheduler::Wait(int64_t limitMs) {
  {
    ScopedCS hold(queueLock_);
    if (!timed_.empty()) {
      const uint64_t first = timed_.begin()->first;
      const uint64_t now = Now();
      const int64_t untilFirst = first > now ? static_cast<int64_t>(first - now) : 0;
      // A negative limit means none, so the first due time replaces it; an overdue job gives 0.
      // With a limit of 100 and a job due in 30, the wait is 30.
      if (limitMs < 0 || untilFirst < limitMs) limitMs = untilFirst;
    }
  }
  EventPool::Waiter* woken = nullptr;
  wakeUp_.Wait(limitMs < 0 ? EventPool::kInfinite : static_cast<uint32_t>(limitMs), woken);
}

void Scheduler::Dispatch(int32_t timeoutMs, uint32_t flags) {
  callPolicy_.Enter();
  if (dispatchedOnce_) {
    // The stopwatch restarts at the end of each Dispatch, so this is the gap between calls, not
    // their length. A gap of 1000999 microseconds divides down to 1000 ms, which is not above the
    // default threshold.
    const uint64_t microseconds = sinceDispatch_.Elapsed(false);
    const uint64_t milliseconds = microseconds / kSchedulerUsPerMs;
    if (milliseconds > gLongDelayThresholdMs.load(std::memory_order_relaxed) && EventLog::GetInstance().Passes(kLogWarning)) {
      Trace(kLogWarning, "A long delay has been observed between two calls to Scheduler::Dispatch (%llu ms)",
            static_cast<unsigned long long>(milliseconds));
    }
    dispatchProfile_.Add(microseconds);
  }
  // A deadline of 0 means none. Other negative time-outs count as 0, and a time-out of 100 at 5000
  // gives 5100.
  const Time deadline{timeoutMs == kNoTimeout ? 0 : Now() + static_cast<uint32_t>(std::max(timeoutMs, 0))};
  RunPerDispatchJobs(deadline);
  if ((flags & kPerDispatchOnly) == 0) {
    for (;;) {
      // A job can call Dispatch itself; only the outermost call measures, or nested passes would
      // overwrite the outer pass's start and end.
      const bool outermost = callPolicy_.GetDepth() == 1;
      if (outermost) UpdateBusyRatio(Now());
      ProcessJobs(deadline);
      if (outermost) previousPassEnd_ = Now();
      if ((flags & kKeepDispatching) == 0) break;
      int64_t remaining = -1;
      if (deadline.value != 0) {
        const uint64_t now = Now();
        if (now >= deadline.value) break;
        remaining = static_cast<int64_t>(deadline.value - now);
      }
      Wait(remaining);
      if (IsPast(deadline)) break;
    }
  }
  // Skipped once the deadline has passed, so Dispatch(0, 0) runs the per-dispatch jobs only at its
  // start.
  if (!IsPast(deadline)) RunPerDispatchJobs(deadline);
  sinceDispatch_.Restart();
  dispatchedOnce_ = true;
  callPolicy_.Leave();
}

uint32_t Scheduler::CountJobs() {
  ScopedCS hold(queueLock_);
  return static_cast<uint32_t>(timed_.size()) + waiting_.GetCount() + ready_.GetCount();
}

void Scheduler::Clear() {
  ScopedCS hold(queueLock_);
  ready_.Clear();
  waiting_.Clear();
  for (auto& [due, job] : timed_) job->place_ = Job::Place::kNone;
  timed_.clear();
}

}  // namespace Corvane
