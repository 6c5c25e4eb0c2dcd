#pragma once
// The shared queues of the threaded job system: two rings of items under one critical
// section, and the wake count the workers wait on. Internal to the job system.
//
// Everything in a ring and in a chain's deferred queue changes only under the lock; the
// ring indices are atomics only so that a waiting adder may poll them without it.

#include <atomic>
#include <cstdint>

#include "engine/core/jobs/Job.h"
#include "platform/threads/CriticalSection.h"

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

/// A fixed ring; empty when read == write, full when write + 1 == read (modulo size).
class JobRing {
 public:
  JobRing(JobRingItem* items, uint32_t size) : items_(items), size_(size) {}

  /// Under the lock.
  bool IsEmpty() const { return read_.load(std::memory_order_relaxed) == write_.load(std::memory_order_relaxed); }
  /// Under the lock, or as a hint without it.
  bool IsFull() const {
    // Relaxed: without the lock this is only a hint; the lock holder re-checks.
    return (write_.load(std::memory_order_relaxed) + 1) % size_ == read_.load(std::memory_order_relaxed);
  }
  /// Appends an item; the ring must not be full. Under the lock.
  void Push(JobItemKind kind, const Job& job, JobChainImplWithThreads* chain);
  /// Removes the head item into out; the ring must not be empty. Under the lock.
  void Pop(JobRingItem& out);
  /// Finds the first item of chain not yet taken, copies it out and takes it off the
  /// ring (at the head) or marks it taken (further on).
  bool TakeChainItem(const JobChainImplWithThreads* chain, JobRingItem& out);
  /// Drops every item. Under the lock.
  void Clear();
  /// Items the ring holds at most.
  uint32_t Capacity() const { return size_ - 1; }

 private:
  JobRingItem* const items_;
  const uint32_t size_;
  std::atomic<uint32_t> read_{0};
  std::atomic<uint32_t> write_{0};
};

/// Holds the one critical section over both rings and every chain's deferred queue for
/// the current scope. It is held only for a few copies, so a thread spins on it briefly
/// before it sleeps.
class JobLockScope {
 public:
  JobLockScope();
  ~JobLockScope();
  JobLockScope(const JobLockScope&) = delete;
  JobLockScope& operator=(const JobLockScope&) = delete;
};
/// Ring 0 (main, 512 items) or ring 1 (second, 192 items).
JobRing& GetJobRing(uint32_t ring);
/// Wakes count workers, one per item put in a ring.
void WakeJobWorkers(uint32_t count);
/// A worker's wait for its next wake; false when the workers stop.
bool WaitForJobWake();
/// The loop of each worker thread.
uint32_t JobWorkerMain(void* unused);
/// Drops every queued item (when the workers stop).
void ClearJobRings();
/// Runs one ring item on this thread, then completes it for its chain.
void RunJobItem(JobRingItem& item);
/// Waits a moment for a full queue of chain to drain: polls the ring (when given) up to
/// 1000 times, then runs one queued item here, or yields when there is none. A worker
/// runs the next item of any chain (so workers that all add never wait on each other);
/// another thread runs only the chain's own items, as it would in WaitAll, so no other
/// chain's job runs on a stack that was not sized for it.
void WaitForJobQueueRoom(const JobRing* ring, const JobChainImplWithThreads* chain);

}  // namespace zyn
