#include "engine/core/jobs/JobChainImplWithThreads.h"

namespace zyn {

void JobChainImplWithThreads::DeferredQueue::PushJob(const Job& job) {
  const uint32_t tail = Tail();
  entries_[tail].kind = JobItemKind::Run;
  entries_[tail].job = job;
  tail_.store((tail + 1) % kSlots, std::memory_order_release);
}

void JobChainImplWithThreads::DeferredQueue::PushSync() {
  const uint32_t tail = Tail();
  entries_[tail].kind = JobItemKind::Sync;
  tail_.store((tail + 1) % kSlots, std::memory_order_release);
}

void JobChainImplWithThreads::DeferredQueue::DropLeadingSyncs() {
  while (!IsEmpty() && entries_[Head()].kind == JobItemKind::Sync) PopHead();
}

JobChainImplWithThreads::JobChainImplWithThreads(JobChainOptions options)
    : ring_(options.ring != 0 ? 1 : 0), help_(options.help) {}

JobChainImplWithThreads::~JobChainImplWithThreads() {
  WaitAll();
  // The thread that finished the last job signals done inside the chain's lock: once we
  // hold it, nobody touches this chain any more.
  std::lock_guard<std::mutex> lock(lock_);
}

void JobChainImplWithThreads::Open() {
  ReleasePendingWakes();
  batchSize_ = 0;
}

bool JobChainImplWithThreads::IsIdle() const {
  // Acquire: pairs with the finishing thread's release decrement, so the jobs' writes
  // are visible once the count reads 0.
  return outstanding_.load(std::memory_order_acquire) == 0;
}

void JobChainImplWithThreads::AddJob(const Job& job) {
  if (QueueJob(job)) WakeFor(1);
}

void JobChainImplWithThreads::AddJobs(const Job* jobs, uint32_t count) {
  uint32_t queued = 0;
  for (const Job* job = jobs; job != jobs + count; ++job) queued += QueueJob(*job) ? 1 : 0;
  WakeFor(queued);
}

bool JobChainImplWithThreads::QueueJob(const Job& job) {
  while (!deferred_.IsEmpty()) {
    std::unique_lock<std::mutex> lock(lock_);
    if (deferred_.IsEmpty()) break;  // the last job before the barrier just released it
    // Behind a barrier: the chain's last running job will release it.
    if (!deferred_.IsFull()) {
      deferred_.PushJob(job);
      return false;
    }
    lock.unlock();
    WaitForJobQueueRoom(nullptr, this);
  }
  if (runsHere_ != 0) {
    --runsHere_;
    RunHere(job);
    return false;
  }
  if (credit_ == 0) {
    // Raised before the item is visible, so no finishing job sees the chain idle early.
    // Relaxed: the ring's release of the item publishes it together with the item.
    outstanding_.fetch_add(static_cast<int32_t>(kAddCredit), std::memory_order_relaxed);
    credit_ = kAddCredit;
  }
  JobRing& ring = Ring();
  if (!ring.TryPush(job, this)) {
    // The ring is full, so the workers have work for a while: this job and the next few
    // run here, which costs less than waiting for a slot or looking for queued items
    // among the slots the workers are taking.
    runsHere_ = kRunsHereWhenFull - 1;
    RunHere(job);
    return false;
  }
  --credit_;
  return true;
}

void JobChainImplWithThreads::WakeFor(uint32_t queued) {
  if (queued == 0) return;
  if (batchSize_ == 0) {
    WakeJobWorkers(queued);
    return;
  }
  pendingWakes_ += queued;
  if (pendingWakes_ >= batchSize_) ReleasePendingWakes();
}

void JobChainImplWithThreads::RunHere(const Job& job) {
  Job copy;
  copy.CopyFrom(job);  // the run function may change its record
  copy.run(&copy);
}

void JobChainImplWithThreads::Sync() {
  runsHere_ = 0;  // the ring may have room again by the time the jobs behind the barrier go
  ReturnCredit();  // the last job before the barrier must see itself last
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (deferred_.IsEmpty() && outstanding_.load(std::memory_order_relaxed) == 0) return;  // nothing to wait for
      if (deferred_.TailIsSync()) return;  // consecutive barriers act as one
      if (!deferred_.IsFull()) {
        deferred_.PushSync();
        return;
      }
    }
    WaitForJobQueueRoom(nullptr, this);
  }
}

void JobChainImplWithThreads::ReturnCredit() {
  if (credit_ == 0) return;
  const uint32_t unused = credit_;
  credit_ = 0;
  Finish(static_cast<int32_t>(unused));
}

bool JobChainImplWithThreads::DecrementUnlessLast(int32_t units) {
  int32_t count = outstanding_.load(std::memory_order_relaxed);
  while (count > units) {
    // Release: publishes the job's writes to the thread that later sees the count reach
    // 0 (every later decrement continues this release sequence).
    if (outstanding_.compare_exchange_weak(count, count - units, std::memory_order_acq_rel,
                                           std::memory_order_relaxed)) {
      return true;
    }
  }
  return false;
}

void JobChainImplWithThreads::Finish(int32_t units) {
  // Not the last units: nothing to release and nobody to signal, so no lock.
  if (DecrementUnlessLast(units)) return;
  for (;;) {
    Job inlineJob;
    bool runInline = false;
    uint32_t released = 0;
    {
      std::lock_guard<std::mutex> lock(lock_);
      // The adder may have raised the count meanwhile; deferred entries only change here.
      if (DecrementUnlessLast(units)) return;
      if (!deferred_.IsEmpty()) {
        // This is the chain's last item: the barrier at the head is passed.
        deferred_.DropLeadingSyncs();
        JobRing& ring = Ring();
        while (deferred_.HeadIsJob()) {
          outstanding_.fetch_add(1, std::memory_order_relaxed);  // before the item is visible
          if (!ring.TryPush(deferred_.HeadJob(), this)) {
            outstanding_.fetch_sub(1, std::memory_order_relaxed);
            break;
          }
          deferred_.PopHead();
          ++released;
        }
        if (released == 0 && deferred_.HeadIsJob()) {
          // The ring is full: run the next deferred job here rather than wait with the
          // lock held. The chain stays outstanding meanwhile.
          inlineJob = deferred_.HeadJob();
          deferred_.PopHead();
          runInline = true;
        }
      }
      if (released != 0 && help_ != 0) {
        // The waiter may have run out of queued jobs to help with before these came: it
        // looks again when the count moves. Release: the ring's new items come with it.
        releases_.fetch_add(1, std::memory_order_release);
        done_.Signal();
      }
      // Signalled inside the lock, so the chain outlives the signal (see the destructor).
      if (!runInline && outstanding_.fetch_sub(units, std::memory_order_acq_rel) == units) done_.Signal();
    }
    if (!runInline) {
      if (released != 0) WakeJobWorkers(released);
      return;
    }
    inlineJob.run(&inlineJob);
  }
}

void JobChainImplWithThreads::WaitAll() {
  runsHere_ = 0;
  ReleasePendingWakes();
  ReturnCredit();
  while (!IsIdle()) {
    // Jobs behind a barrier reach the ring only once the jobs before it have finished,
    // often on a worker after this thread ran out of jobs to help with: it helps again
    // after each such release rather than leave the rest of the chain to the workers.
    // Acquire: pairs with the release count's increment, so the released items are seen.
    const uint32_t releases = releases_.load(std::memory_order_acquire);
    if (help_ != 0) HelpWithQueuedJobs();
    const auto settled = [this, releases] {
      return IsIdle() || (help_ != 0 && releases_.load(std::memory_order_acquire) != releases);
    };
    // The last jobs often end within microseconds of the help running out: look for that
    // before sleeping. The done event may hold a signal from an earlier run: re-check
    // after every wake.
    if (SpinForJobs(settled)) continue;
    while (!settled()) done_.Wait();
  }
}

void JobChainImplWithThreads::HelpWithQueuedJobs() {
  // The newest first: the workers take from the oldest end, so the two ends meet once,
  // and this thread does not take the items just handed to the workers before they could.
  JobRingItem item;
  uint64_t below = JobRing::kFromNewest;
  while (!IsIdle() && Ring().TakeNewestChainItem(this, item, below)) RunJobItem(item);
}

bool JobChainImplWithThreads::RunQueuedJob() {
  if (help_ == 0) return false;
  ReleasePendingWakes();  // the workers should not wait for this thread to finish its job
  JobRingItem item;
  if (!Ring().TakeChainItem(this, item)) return false;
  RunJobItem(item);
  return true;
}

void JobChainImplWithThreads::SetBatchSize(bool enable, uint32_t count) {
  const uint32_t size = enable ? count : 0;
  if (size == batchSize_) return;
  batchSize_ = size;
  ReleasePendingWakes();
}

void JobChainImplWithThreads::ReleasePendingWakes() {
  if (pendingWakes_ == 0) return;
  WakeJobWorkers(pendingWakes_);
  pendingWakes_ = 0;
}

}  // namespace zyn
