#pragma once
// The chain implementation when worker threads run: jobs go into a shared ring (main or
// second), jobs added behind a barrier wait in the chain's deferred queue until every
// job before the barrier has finished. Internal to the job system.
//
// States: idle (nothing outstanding), running (jobs queued or running, nothing
// deferred), barred (deferred entries behind a barrier). Under the chain's lock a chain
// with deferred entries always has an outstanding job, so its last finishing job
// releases them; idle is therefore "outstanding is 0".
//
// Only the adding thread puts entries in the deferred queue, so when it finds the queue
// empty it stays empty until that thread adds again: the adder then goes straight to
// the ring without the chain's lock, which only barriers and the last finishing job take.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobQueues.h"
#include "platform/threads/Event.h"

namespace zyn {

class JobChainImplWithThreads final : public JobChainImpl {
 public:
  explicit JobChainImplWithThreads(JobChainOptions options);
  /// Waits for the chain's jobs (destroying a busy chain would leave workers holding it).
  ~JobChainImplWithThreads() override;

  void Open() override;
  void Close() override { WaitAll(); }
  void AddJob(const Job& job) override;
  void AddJobs(const Job* jobs, uint32_t count) override;
  void Sync() override;
  void Kick() override {}
  void WaitForSignals(uint32_t) override {}
  void Signal(JobChainImpl&) override {}
  void WaitAll() override;
  void SetBatchSize(bool enable, uint32_t count) override;
  bool RunQueuedJob() override;

  /// Called by the thread that ran one of the chain's items: the chain's last item
  /// releases the deferred jobs up to the next barrier, or signals done.
  void FinishItem() { Finish(1); }

 private:
  /// Entries behind a barrier: 32 slots, at most 31 entries (head == tail is empty).
  /// Changed under the chain's lock; IsEmpty may be asked without it.
  class DeferredQueue {
   public:
    static constexpr uint32_t kSlots = 32;
    // Acquire: pairs with the release in PopHead, so entries the last job released are
    // in the ring before the adder goes around the queue.
    bool IsEmpty() const { return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_relaxed); }
    bool IsFull() const { return (Tail() + 1) % kSlots == Head(); }
    bool HeadIsJob() const { return !IsEmpty() && entries_[Head()].kind == JobItemKind::Run; }
    bool TailIsSync() const { return !IsEmpty() && entries_[(Tail() + kSlots - 1) % kSlots].kind == JobItemKind::Sync; }
    const Job& HeadJob() const { return entries_[Head()].job; }
    void PushJob(const Job& job);
    void PushSync();
    void PopHead() { head_.store((Head() + 1) % kSlots, std::memory_order_release); }
    void DropLeadingSyncs();

   private:
    struct Entry {
      JobItemKind kind;
      Job job;
    };
    uint32_t Head() const { return head_.load(std::memory_order_relaxed); }
    uint32_t Tail() const { return tail_.load(std::memory_order_relaxed); }
    Entry entries_[kSlots];
    std::atomic<uint32_t> head_{0};
    std::atomic<uint32_t> tail_{0};
  };

  /// Outstanding units the adder takes at once: the adder raises the shared count once
  /// per this many jobs instead of for each, keeping off the line the workers decrement.
  /// The unused rest is given back before a barrier and when waiting.
  static constexpr uint32_t kAddCredit = 64;
  /// Jobs the adder runs itself once it found the ring full, before it tries the ring again.
  static constexpr uint32_t kRunsHereWhenFull = 32;

  /// Puts the job in the ring, or in the deferred queue behind a barrier, or runs it here
  /// past a full ring; true when it went into the ring and a worker should be woken for it.
  bool QueueJob(const Job& job);
  /// Wakes the workers for queued ring items, or gathers the wakes into the batch size.
  void WakeFor(uint32_t queued);
  /// Runs a job on the adding thread, at once: the chain never counts it outstanding.
  static void RunHere(const Job& job);
  bool IsIdle() const;
  /// With the help option, in WaitAll: runs the chain's queued jobs here, the newest first,
  /// until none is left in the ring.
  void HelpWithQueuedJobs();
  /// Takes units from the outstanding count when more are left; false when these are the last.
  bool DecrementUnlessLast(int32_t units);
  /// Takes units from the outstanding count; the last ones release the deferred jobs up to
  /// the next barrier, or signal done.
  void Finish(int32_t units);
  /// Gives back the adder's unused units.
  void ReturnCredit();
  JobRing& Ring() const { return GetJobRing(ring_); }
  void ReleasePendingWakes();

  const uint8_t ring_;
  const uint8_t help_;
  uint32_t batchSize_ = 0;       // used only by the adding thread
  uint32_t pendingWakes_ = 0;    // used only by the adding thread
  uint32_t credit_ = 0;          // outstanding units the adding thread holds unused
  uint32_t runsHere_ = 0;        // jobs the adding thread still runs itself (the ring was full)
  std::mutex lock_;              // barriers and the release of deferred entries
  DeferredQueue deferred_;       // under lock_
  // On a line of its own: workers change it for every job, the adder reads its
  // neighbours for every job.
  alignas(64) std::atomic<int32_t> outstanding_{0};  // jobs queued or running, plus the adder's credit
  alignas(64) platform::Event done_{platform::EventReset::Auto};  // idle, or jobs released from a barrier
  /// Counts the releases of jobs from behind a barrier, for the waiter that helps.
  std::atomic<uint32_t> releases_{0};
};

}  // namespace zyn
