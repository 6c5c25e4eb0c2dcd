#pragma once
// The shared queues of the threaded job system: two fixed rings of items and the wake
// the idle workers sleep on. Internal to the job system.
//
// A ring is a bounded queue that many threads add to and take from without a common
// lock: each slot carries a sequence number saying whose turn it is (the adder of lap n,
// or its taker), so adders only contend on the write position and takers on the read
// position. A thread waiting for its own chain may run an item further on: it locks the
// item through the slot's claim word and marks it taken, and the worker that later
// reaches it skips it.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobSpinBudget.h"
#include "platform/processor/Pause.h"
#include "platform/threads/Thread.h"

namespace zyn {

class JobChainImplWithThreads;

enum class JobItemKind : uint32_t {
  Empty = 0,
  Run = 1,    // run the record's function
  Sync = 4,   // barrier; only in a chain's deferred queue
  Taken = 6,  // a helping thread already ran it; workers skip it
};

/// The unit the queues hold.
struct JobRingItem {
  JobItemKind kind;
  Job job;
  uint32_t spare;
  JobChainImplWithThreads* chain;
};

/// One ring slot: the item and the words that order the threads touching it.
struct alignas(64) JobRingSlot {
  std::atomic<uint64_t> sequence{0};  // position + 1 once filled; position + ring size once emptied
  std::atomic<uint32_t> claim{0};     // JobRing::kClaim*: who may read the item
  JobRingItem item{};
};

/// A fixed ring of size slots holding at most size - 1 items.
class JobRing {
 public:
  JobRing(JobRingSlot* slots, uint32_t size);

  /// True when no item waits (a hint: other threads may change it at once).
  bool IsEmpty() const;
  /// True when no room is left (a hint, as IsEmpty).
  bool IsFull() const;
  /// Appends a copy of the job for chain; false (nothing written) when the ring is full.
  bool TryPush(const Job& job, JobChainImplWithThreads* chain);
  /// Takes the next item to run off the head, skipping taken ones; false when empty.
  bool TryPop(JobRingItem& out);
  /// Finds the oldest item of chain not yet taken, copies it out and marks it taken; taken
  /// items at the head are dropped on the way, so they cannot fill the ring while every
  /// worker is busy.
  bool TakeChainItem(const JobChainImplWithThreads* chain, JobRingItem& out);
  /// Position before which TakeNewestChainItem looks first: from the newest item.
  static constexpr uint64_t kFromNewest = ~uint64_t{0};
  /// As TakeChainItem, but the newest item of chain below position `below`, which it lowers to
  /// the item's position: a helper that takes from the newest end passes over the items it
  /// took before only once.
  bool TakeNewestChainItem(const JobChainImplWithThreads* chain, JobRingItem& out, uint64_t& below);
  /// Drops every item (no thread may use the ring meanwhile).
  void Clear();
  /// Items the ring holds at most.
  uint32_t Capacity() const { return size_ - 1; }

 private:
  static constexpr uint32_t kClaimFree = 0;    // nobody reads the item
  static constexpr uint32_t kClaimLocked = 1;  // one thread is reading it; others wait or pass
  static constexpr uint32_t kClaimTaken = 2;   // a helper ran it; the taker only frees the slot

  /// Frees the slot at position (already taken off the head) for the adder of the next lap.
  void FreeSlot(JobRingSlot& slot, uint64_t position);
  void DropTakenAtHead();
  /// Takes the item at position when it is chain's and nobody has taken it.
  bool TakeIfChains(uint64_t position, const JobChainImplWithThreads* chain, JobRingItem& out);

  JobRingSlot* const slots_;
  const uint32_t size_;
  alignas(64) std::atomic<uint64_t> write_{0};  // next position to fill
  alignas(64) std::atomic<uint64_t> read_{0};   // next position to take
};

/// Asks `done` again and again, with growing pauses between, then yields between, for
/// about the budget's spin time (JobSpinBudget.h); true as soon as it answers true. It
/// gives up at once when a yield let another thread run: the processors are all wanted,
/// whatever the affinity mask says (other processes share them), so looking on would
/// only take one from a thread with work.
template <class Done>
bool SpinForJobs(Done done) {
  constexpr uint32_t kMaxPausesBetweenLooks = 16;
  const std::chrono::microseconds spinTime = GetJobSpinBudget().spinTime;
  const auto start = std::chrono::steady_clock::now();
  for (uint32_t pauses = 1;; pauses = pauses < kMaxPausesBetweenLooks ? pauses * 2 : pauses) {
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    const auto spun = now - start;
    if (spun >= spinTime) return false;
    if (spun < kJobPauseTime) {
      for (uint32_t pause = 0; pause < pauses; ++pause) platform::SpinPause();
    } else {
      platform::YieldThread();
      if (std::chrono::steady_clock::now() - now >= kJobYieldGivenAway) return false;
    }
  }
}

/// Ring 0 (main, 512 slots) or ring 1 (second, 192 slots).
JobRing& GetJobRing(uint32_t ring);
class JobWake;

/// Wakes up to count sleeping workers after items were put in a ring: while fewer than the
/// runners are awake when a non-worker added them, whatever the number awake when a worker
/// did (it may wait for them next).
void WakeJobWorkers(uint32_t count);
/// True on a job worker's thread.
bool IsJobWorkerThread();
/// Where the workers sleep while the rings are empty.
JobWake& GetJobWake();
/// True once the workers are told to stop.
bool JobWorkersStopping();
/// The loop of each worker thread; workerIndex is the worker's number (0 up), cast.
uint32_t JobWorkerMain(void* workerIndex);
/// Drops every queued item (when the workers stop).
void ClearJobRings();
/// Runs one ring item on this thread, then completes it for its chain.
void RunJobItem(JobRingItem& item);
/// Waits a moment for a full queue of chain to drain: runs one queued item here, or when
/// there is none polls the ring (when given) up to 1000 times, then yields. A worker
/// runs the next item of any chain (so workers that all add never wait on each other);
/// another thread runs only the chain's own items, as it would in WaitAll, so no other
/// chain's job runs on a stack that was not sized for it.
void WaitForJobQueueRoom(const JobRing* ring, const JobChainImplWithThreads* chain);

}  // namespace zyn
