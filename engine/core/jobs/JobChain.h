#pragma once
// A job chain: the jobs of one chain are waited for together, and Sync places a barrier
// so that jobs added after it start only when every job added before it has finished.
//
//   zyn::JobChain chain({.ring = 0, .help = 1}, true);   // created open
//   for (...) chain.AddJob(job);        // runs on the workers ("zynMulticore")
//   chain.AddJobs(jobs, count);         // a batch: queued together, one wake for all
//   chain.Sync();                       // later jobs wait for the earlier ones
//   chain.AddJob(finishJob);
//   chain.WaitAll();                    // with help, this thread runs queued jobs too,
//                                       // the newest first: the workers take the oldest
//
// Without worker threads (fewer than four logical processors) every chain runs its jobs
// on the adding thread at once, so callers work unchanged on both kinds of machine.
// Only one thread adds to and waits on a given chain.

#include <cstdint>

#include "engine/core/jobs/Job.h"

namespace zyn {

/// The two option bytes a chain is created from.
struct JobChainOptions {
  /// 0: jobs go to the main ring; non-zero: to the second ring, served only while the
  /// main ring is empty.
  uint8_t ring = 0;
  /// Non-zero: a thread in WaitAll runs the chain's queued jobs itself, those released
  /// from behind a barrier while it waits too.
  uint8_t help = 1;
};

/// The implementation behind a chain handle: with worker threads or without.
class JobChainImpl {
 public:
  virtual ~JobChainImpl() = default;
  /// Starts a run of the chain.
  virtual void Open() = 0;
  /// Ends it: waits for every job of the chain.
  virtual void Close() = 0;
  /// Queues a copy of the record (or runs it at once without workers).
  virtual void AddJob(const Job& job) = 0;
  /// Queues copies of count records in order, as AddJob each, and wakes the workers for
  /// them once, after the last: a batch is handed over in one go.
  virtual void AddJobs(const Job* jobs, uint32_t count) = 0;
  /// Places a barrier between the jobs added before and after.
  virtual void Sync() = 0;
  /// Does nothing: queued work is always made visible to the workers by AddJob and Sync.
  virtual void Kick() = 0;
  /// Without workers: later jobs wait until count signals arrived.
  virtual void WaitForSignals(uint32_t count) = 0;
  /// Without workers: signals target now, or after this chain's queued entries.
  virtual void Signal(JobChainImpl& target) = 0;
  /// Blocks until every job of the chain has finished.
  virtual void WaitAll() = 0;
  /// Gathers wake-ups of count jobs into one when enable is set; 0 turns it off.
  virtual void SetBatchSize(bool enable, uint32_t count) = 0;
  /// With workers and the help option: runs the chain's next queued job on this thread,
  /// as WaitAll's help does, for a thread that polls the chain instead of waiting; false
  /// when none waits in the ring.
  virtual bool RunQueuedJob() = 0;
};

/// The handle users keep.
class JobChain {
 public:
  /// Creates the implementation the job system runs with; openNow opens it.
  explicit JobChain(JobChainOptions options = {}, bool openNow = true);
  /// Waits for the chain's jobs when open, then frees the implementation.
  ~JobChain();
  JobChain(const JobChain&) = delete;
  JobChain& operator=(const JobChain&) = delete;

  /// Queues a copy of the record.
  void AddJob(const Job& job) { impl_->AddJob(job); }
  /// Queues copies of count records with one wake for all of them.
  void AddJobs(const Job* jobs, uint32_t count) { impl_->AddJobs(jobs, count); }
  /// Places a barrier.
  void Sync() { impl_->Sync(); }
  /// Forwards to the implementation's Kick.
  void Kick() { impl_->Kick(); }
  /// Blocks until the chain is idle.
  void WaitAll() { impl_->WaitAll(); }
  /// The implementation, for the operations the handle does not forward.
  JobChainImpl& Impl() { return *impl_; }

 private:
  JobChainImpl* impl_;
  bool open_ = false;
};

}  // namespace zyn
