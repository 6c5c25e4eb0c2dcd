/*
 * Runs a periodic job that flushes all stations, and switches bundling for the DO stream type on
 * and off along with it. Starting and stopping both hold the main lock, and each does nothing when
 * already in the wanted state.
 */
#include "net/transport/streams/BundlingPolicy.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/streams/StationFlush.h"
#include "net/transport/streams/StreamSettings.h"

namespace Corvane {

BundlingPolicy::FlushJob::FlushJob(const BundlingPolicy& policy)
    : PeriodicJob(kFlushJobPeriodMs, u"BundlingPolicy::FlushJob"), policy_(policy) {}

void BundlingPolicy::FlushJob::Execute() {
  const uint64_t now = GetKitTime();
  // The job may run more often than the policy's flush period; early runs return here without
  // moving lastFlush_.
  if (now < lastFlush_.value + policy_.GetFlushPeriod()) return;
  GetStationFlush().FlushAllStations();
  lastFlush_ = Time{now};
}

BundlingPolicy::BundlingPolicy(Scheduler& scheduler) : scheduler_(scheduler) {}

BundlingPolicy::~BundlingPolicy() { StopFlushJob(); }

void BundlingPolicy::StartFlushJob() {
  MainLockHold hold;
  if (flushJob_ != nullptr) return;
  flushJob_ = new FlushJob(*this);
  flushJob_->AddRef();  // the scheduler holds one, the policy the other
  scheduler_.Queue(flushJob_);
  StreamSettings::ForType(kStreamTypeDO).bundling.Enable(kFlushJobHoldMs);
}

void BundlingPolicy::StopFlushJob() {
  MainLockHold hold;
  if (flushJob_ == nullptr) return;
  StreamSettings::ForType(kStreamTypeDO).bundling.Enable(0);
  scheduler_.Remove(flushJob_);
  flushJob_->SetState(Job::kCompleted);
  flushJob_->Release();
  flushJob_ = nullptr;
  // Flushes once more, after bundling is set to 0 and the job is removed, because no later run
  // will do it.
  GetStationFlush().FlushAllStations();
}

}  // namespace Corvane
