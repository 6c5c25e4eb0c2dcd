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
  platform::ScopedLock lock(JobLock());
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
      platform::ScopedLock lock(JobLock());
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
    WaitForJobQueueRoom(waitForRing ? &ring : nullptr);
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
      platform::ScopedLock lock(JobLock());
      if (deferred_.IsEmpty() && outstanding_.load(std::memory_order_relaxed) == 0) return;  // nothing to wait for
      if (deferred_.TailIsSync()) return;  // consecutive barriers act as one
      if (!deferred_.IsFull()) {
        deferred_.PushSync();
        return;
      }
    }
    WaitForJobQueueRoom(nullptr);
  }
}

void JobChainImplWithThreads::FinishItem() {
  for (;;) {
    Job inlineJob;
    bool runInline = false;
    uint32_t released = 0;
    {
      platform::ScopedLock lock(JobLock());
      if (outstanding_.load(std::memory_order_relaxed) == 1 && !deferred_.IsEmpty()) {
        // This was the chain's last item: the barrier at the head is passed.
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
      // Release: publishes the job's writes to the thread that sees the count reach 0.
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
        platform::ScopedLock lock(JobLock());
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
