#pragma once
// The chain implementation without worker threads: a job runs on the adding thread at
// once, unless a wait marker holds the queue; then a heap copy waits there until enough
// signals arrived. Internal to the job system.

#include <cstdint>

#include "engine/core/jobs/JobChain.h"

namespace zyn {

class JobChainImplWithoutThreads final : public JobChainImpl {
 public:
  JobChainImplWithoutThreads() = default;
  /// Frees job copies still queued behind a wait marker that never got its signals.
  ~JobChainImplWithoutThreads() override;

  void Open() override {}
  void Close() override {}
  void AddJob(const Job& job) override;
  void AddJobs(const Job* jobs, uint32_t count) override {
    for (const Job* job = jobs; job != jobs + count; ++job) AddJob(*job);
  }
  void Sync() override {}
  void Kick() override {}
  void WaitForSignals(uint32_t count) override;
  void Signal(JobChainImpl& target) override;
  void WaitAll() override {}
  void SetBatchSize(bool, uint32_t) override {}
  /// Jobs run when added; a queued copy waits for its signals, so there is none to run.
  bool RunQueuedJob() override { return false; }

 private:
  enum class EntryKind : uint32_t { Run = 1, WaitMarker = 2, Signal = 3 };
  struct Entry {
    EntryKind kind;
    uint32_t signalsAwaited;              // WaitMarker
    Job* job;                             // Run: a heap copy of the record
    JobChainImplWithoutThreads* target;   // Signal
  };
  static constexpr uint32_t kSlots = 32;  // at most 31 entries: read == write is empty

  bool IsEmpty() const { return read_ == write_; }
  void Push(const Entry& entry);
  void DeliverSignal();

  Entry entries_[kSlots] = {};
  uint32_t read_ = 0;
  uint32_t write_ = 0;
};

}  // namespace zyn
