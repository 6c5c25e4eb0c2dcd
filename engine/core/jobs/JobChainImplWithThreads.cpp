#include "engine/core/jobs/JobChainImplWithThreads.h"

namespace zyn {

void JobChainImplWithThreads::DeferredQueue::PushJob(const Job& job) {
  entries_[tail_].kind = JobItemKind::Run;
  entries_[tail_].job = job;
  tail_ = (tail_ + 1) % kSlots;
}

void JobChainImplWithThreads::DeferredQueue::PushSync() {
  entries_[tail_].kind = JobItemKind::Sync;
  tail_ = (tail_ + 1) % kSlots;
}

void JobChainImplWithThreads::DeferredQueue::DropLeadingSyncs() {
  while (!IsEmpty() && entries_[head_].kind == JobItemKind::Sync) PopHead();
}

JobChainImplWithThreads::JobChainImplWithThreads(JobChainOptions options)
    : ring_(options.ring != 0 ? 1 : 0), help_(options.help) {}

JobChainImplWithThreads::~JobChainImplWithThreads() {
  WaitAll();
  // The thread that finished the last job signals done inside the lock: once we hold
  // it, nobody touches this chain any more.
  JobLockScope lock;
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
  JobRing& ring = Ring();
  for (;;) {
    bool waitForRing;
    {
      JobLockScope lock;
      waitForRing = deferred_.IsEmpty();
      if (!waitForRing) {
        // Behind a barrier: the chain's last running job will release it.
        if (!deferred_.IsFull()) {
          deferred_.PushJob(job);
          return;
        }
      } else if (!ring.IsFull()) {
        // Room is tested and taken under the same lock, so concurrent adders never
        // write into the same slot.
        ring.Push(JobItemKind::Run, job, this);
        // Relaxed: changed only under the lock; readers outside it use acquire.
        outstanding_.fetch_add(1, std::memory_order_relaxed);
        break;
      }
    }
    WaitForJobQueueRoom(waitForRing ? &ring : nullptr, this);
  }
  if (batchSize_ == 0) {
    WakeJobWorkers(1);
  } else if (++pendingWakes_ == batchSize_) {
    ReleasePendingWakes();
  }
}

void JobChainImplWithThreads::Sync() {
  for (;;) {
    {
      JobLockScope lock;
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

bool JobChainImplWithThreads::DecrementUnlessLast() {
  int32_t count = outstanding_.load(std::memory_order_relaxed);
  while (count > 1) {
    // Release: publishes the job's writes to the thread that later sees the count reach
    // 0 (every later decrement continues this release sequence).
    if (outstanding_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel,
                                           std::memory_order_relaxed)) {
      return true;
    }
  }
  return false;
}

void JobChainImplWithThreads::FinishItem() {
  // Not the last item: nothing to release and nobody to signal, so no lock. The count
  // reaches 1 and 0 only under the lock, where the last item's work happens.
  if (DecrementUnlessLast()) return;
  for (;;) {
    Job inlineJob;
    bool runInline = false;
    uint32_t released = 0;
    {
      JobLockScope lock;
      // Others may still decrement from above 1 without the lock; under it, 1 is stable.
      if (DecrementUnlessLast()) return;
      if (!deferred_.IsEmpty()) {
        // This is the chain's last item: the barrier at the head is passed.
        deferred_.DropLeadingSyncs();
        JobRing& ring = Ring();
        while (deferred_.HeadIsJob() && !ring.IsFull()) {
          ring.Push(JobItemKind::Run, deferred_.HeadJob(), this);
          deferred_.PopHead();
          outstanding_.fetch_add(1, std::memory_order_relaxed);  // under the lock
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
      // Signalled inside the lock, so the chain outlives the signal (see the destructor).
      if (!runInline && outstanding_.fetch_sub(1, std::memory_order_acq_rel) == 1) done_.Signal();
    }
    if (!runInline) {
      if (released != 0) WakeJobWorkers(released);
      return;
    }
    inlineJob.run(&inlineJob);
  }
}

void JobChainImplWithThreads::WaitAll() {
  ReleasePendingWakes();
  if (IsIdle()) return;
  if (help_ != 0) {
    JobRingItem item;
    while (!IsIdle()) {
      bool taken;
      {
        JobLockScope lock;
        taken = Ring().TakeChainItem(this, item);
      }
      if (!taken) break;
      RunJobItem(item);
    }
  }
  // The done event may hold a signal from an earlier run: re-check after every wake.
  while (!IsIdle()) done_.Wait();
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
