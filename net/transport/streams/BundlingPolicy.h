#pragma once
// Which station messages go into bundles, and the flush job that sends the bundles every
// flush period while the duplicated-object layer runs. While the job runs, the packets of
// stream type 1 are held up to 10 s between two flushes.
//
//   Corvane::BundlingPolicy policy(*core->GetScheduler());
//   policy.StartFlushJob();         // type 1 bundles with a 10 s hold
//   ...
//   policy.StopFlushJob();          // delay 0 again, everything flushed at once

#include <cstdint>

#include "net/kit/jobs/PeriodicJob.h"
#include "net/kit/time/Time.h"

namespace Corvane {

class Scheduler;

class BundlingPolicy {
 public:
  /// The send options whose messages go into bundles.
  static constexpr uint32_t kDefaultBundlingFlags = 1;
  static constexpr uint32_t kDefaultFlushPeriodMs = 75;
  /// How often the flush job looks at the time.
  static constexpr uint32_t kFlushJobPeriodMs = 50;
  /// The longest hold of stream type 1's packets while the job runs.
  static constexpr uint32_t kFlushJobHoldMs = 10000;

  /// Runs every job period and flushes every station once the flush period has passed.
  class FlushJob : public PeriodicJob {
   public:
    explicit FlushJob(const BundlingPolicy& policy);
    void Execute() override;
    Time GetLastFlush() const { return lastFlush_; }

   private:
    const BundlingPolicy& policy_;
    Time lastFlush_;
  };

  /// The flush job runs on the scheduler.
  explicit BundlingPolicy(Scheduler& scheduler);
  /// Stops a running flush job.
  ~BundlingPolicy();
  BundlingPolicy(const BundlingPolicy&) = delete;
  BundlingPolicy& operator=(const BundlingPolicy&) = delete;

  /// True when every bit of the flags is a bundling flag.
  bool UsesBundling(uint32_t flags) const { return (flags & bundlingFlags_) == flags; }
  bool IsFlushJobRunning() const { return flushJob_ != nullptr; }
  /// Queues a flush job unless one runs, and holds type 1's packets up to 10 s.
  void StartFlushJob();
  /// Ends a running flush job, sets type 1's delay to 0 and flushes every station.
  void StopFlushJob();

  uint32_t GetBundlingFlags() const { return bundlingFlags_; }
  void SetBundlingFlags(uint32_t flags) { bundlingFlags_ = flags; }
  uint32_t GetFlushPeriod() const { return flushPeriod_; }
  void SetFlushPeriod(uint32_t ms) { flushPeriod_ = ms; }
  const FlushJob* GetFlushJob() const { return flushJob_; }

 private:
  Scheduler& scheduler_;
  uint32_t bundlingFlags_ = kDefaultBundlingFlags;
  uint32_t flushPeriod_ = kDefaultFlushPeriodMs;
  FlushJob* flushJob_ = nullptr;
};

}  // namespace Corvane
