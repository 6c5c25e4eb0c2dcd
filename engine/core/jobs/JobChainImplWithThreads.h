#pragma once
// The chain implementation when worker threads run: jobs go into a shared ring (main or
// second), jobs added behind a barrier wait in the chain's deferred queue until every
// job before the barrier has finished. Internal to the job system.
//
// States: idle (nothing outstanding), running (jobs queued or running, nothing
// deferred), barred (deferred entries behind a barrier). Under the job lock a chain with
// deferred entries always has an outstanding job, so its last finishing job releases
// them; idle is therefore "outstanding is 0".

#include <atomic>
#include <cstdint>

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
  void Sync() override;
  void Kick() override {}
  void WaitForSignals(uint32_t) override {}
  void Signal(JobChainImpl&) override {}
  void WaitAll() override;
  void SetBatchSize(bool enable, uint32_t count) override;

  /// Called by the thread that ran one of the chain's items: the chain's last item
  /// releases the deferred jobs up to the next barrier, or signals done.
  void FinishItem();

 private:
  /// Entries behind a barrier: 32 slots, at most 31 entries (head == tail is empty).
  class DeferredQueue {
   public:
    static constexpr uint32_t kSlots = 32;
    bool IsEmpty() const { return head_ == tail_; }
    bool IsFull() const { return (tail_ + 1) % kSlots == head_; }
    bool HeadIsJob() const { return !IsEmpty() && entries_[head_].kind == JobItemKind::Run; }
    bool TailIsSync() const { return !IsEmpty() && entries_[(tail_ + kSlots - 1) % kSlots].kind == JobItemKind::Sync; }
    const Job& HeadJob() const { return entries_[head_].job; }
    void PushJob(const Job& job);
    void PushSync();
    void PopHead() { head_ = (head_ + 1) % kSlots; }
    void DropLeadingSyncs();

   private:
    struct Entry {
      JobItemKind kind;
      Job job;
    };
    Entry entries_[kSlots];
    uint32_t head_ = 0;
    uint32_t tail_ = 0;
  };

  bool IsIdle() const;
  /// Takes one from the outstanding count when it is above 1; false when this is the last.
  bool DecrementUnlessLast();
  JobRing& Ring() const { return GetJobRing(ring_); }
  void ReleasePendingWakes();

  const uint8_t ring_;
  const uint8_t help_;
  uint32_t batchSize_ = 0;       // used only by the adding thread
  uint32_t pendingWakes_ = 0;    // used only by the adding thread
  DeferredQueue deferred_;       // under the job lock
  std::atomic<int32_t> outstanding_{0};  // jobs queued or running; reaches 1 and 0 only under the job lock
  platform::Event done_{platform::EventReset::Auto};
};

}  // namespace zyn
