#include "engine/core/jobs/JobQueues.h"

#include "engine/core/ThreadName.h"
#include "engine/core/jobs/JobChainImplWithThreads.h"
#include "platform/processor/Pause.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {

constexpr uint32_t kMainRingSize = 512;
constexpr uint32_t kSecondRingSize = 192;
constexpr uint32_t kPollsBeforeHelping = 1000;
constexpr int kLockSpins = 256;

JobRingItem gMainRingItems[kMainRingSize];
thread_local bool tIsJobWorker = false;
JobRingItem gSecondRingItems[kSecondRingSize];

struct JobQueues {
  platform::CriticalSection lock;
  JobRing rings[2] = {JobRing(gMainRingItems, kMainRingSize), JobRing(gSecondRingItems, kSecondRingSize)};
};

JobQueues& Queues() {
  static JobQueues queues;
  return queues;
}

// Takes the head of the main ring, else of the second ring. Under the lock.
bool TakeNextItem(JobRingItem& out) {
  for (JobRing& ring : Queues().rings) {
    if (!ring.IsEmpty()) {
      ring.Pop(out);
      return true;
    }
  }
  return false;
}

}  // namespace

void JobRing::Push(JobItemKind kind, const Job& job, JobChainImplWithThreads* chain) {
  const uint32_t write = write_.load(std::memory_order_relaxed);  // under the lock
  JobRingItem& item = items_[write];
  item.kind = kind;
  item.job = job;
  item.chain = chain;
  // Relaxed: every reader that acts on the item holds the lock; pollers only look.
  write_.store((write + 1) % size_, std::memory_order_relaxed);
}

void JobRing::Pop(JobRingItem& out) {
  const uint32_t read = read_.load(std::memory_order_relaxed);  // under the lock
  out = items_[read];
  read_.store((read + 1) % size_, std::memory_order_relaxed);
}

bool JobRing::TakeChainItem(const JobChainImplWithThreads* chain, JobRingItem& out) {
  // Under the lock. Items a helper already ran only wait for a worker to skip them: drop
  // those at the head, so they cannot fill the ring while every worker is busy.
  const uint32_t write = write_.load(std::memory_order_relaxed);
  uint32_t read = read_.load(std::memory_order_relaxed);
  while (read != write && items_[read].kind == JobItemKind::Taken) read = (read + 1) % size_;
  read_.store(read, std::memory_order_relaxed);
  for (uint32_t index = read; index != write; index = (index + 1) % size_) {
    JobRingItem& item = items_[index];
    if (item.chain == chain && item.kind != JobItemKind::Taken) {
      out = item;
      if (index == read) {
        read_.store((read + 1) % size_, std::memory_order_relaxed);  // at the head: taken off
      } else {
        item.kind = JobItemKind::Taken;
      }
      return true;
    }
  }
  return false;
}

void JobRing::Clear() { read_.store(write_.load(std::memory_order_relaxed), std::memory_order_relaxed); }

JobLockScope::JobLockScope() {
  platform::CriticalSection& lock = Queues().lock;
  for (int spin = 0; spin < kLockSpins; ++spin) {
    if (lock.TryEnter()) return;
    platform::SpinPause();
  }
  lock.Enter();
}

JobLockScope::~JobLockScope() { Queues().lock.Leave(); }

JobRing& GetJobRing(uint32_t ring) { return Queues().rings[ring]; }

void RunJobItem(JobRingItem& item) {
  if (item.kind != JobItemKind::Run) return;
  item.job.run(&item.job);
  item.chain->FinishItem();
}

void WaitForJobQueueRoom(const JobRing* ring, const JobChainImplWithThreads* chain) {
  if (ring != nullptr) {
    for (uint32_t poll = 0; poll < kPollsBeforeHelping; ++poll) {
      if (!ring->IsFull()) return;
      platform::SpinPause();
    }
  }
  JobRingItem item;
  bool taken = false;
  {
    JobLockScope lock;
    if (tIsJobWorker) {
      taken = TakeNextItem(item);
    } else {
      for (uint32_t ringIndex = 0; ringIndex < 2 && !taken; ++ringIndex) {
        taken = Queues().rings[ringIndex].TakeChainItem(chain, item);
      }
    }
  }
  if (taken) {
    RunJobItem(item);
  } else {
    platform::YieldThread();
  }
}

uint32_t JobWorkerMain(void*) {
  SetThreadName(platform::GetCurrentThreadId(), "zynMulticore");
  tIsJobWorker = true;
  JobRingItem item;
  for (;;) {
    if (!WaitForJobWake()) return 1;
    bool taken;
    {
      JobLockScope lock;
      taken = TakeNextItem(item);
    }
    if (taken) RunJobItem(item);
  }
}

void ClearJobRings() {
  JobLockScope lock;
  for (JobRing& ring : Queues().rings) ring.Clear();
}

}  // namespace zyn
