#include "net/transport/streams/BundlingPolicy.h"

#include <gtest/gtest.h>

#include "net/kit/jobs/Scheduler.h"
#include "net/kit/threads/ThreadedMode.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/streams/StationFlush.h"
#include "net/transport/streams/StreamBundling.h"
#include "net/transport/streams/StreamSettings.h"
#include "tests/net/kit/ManualTimeSource.h"

namespace {

using Corvane::BundlingPolicy;
using Corvane::StreamBundling;
using Corvane::StreamSettings;

class CountingFlush : public Corvane::StationFlush {
 public:
  void FlushAllStations() override { ++flushes; }
  int flushes = 0;
};

class BundlingTest : public ::testing::Test {
 protected:
  BundlingTest() { Corvane::SetThreadedMode(false); }
  ~BundlingTest() override {
    StreamSettings::ForType(Corvane::kStreamTypeDO) = StreamSettings();
    Corvane::SetThreadedMode(true);
  }
  uint64_t Now() { return Corvane::GetKitTime(); }
  void Pass() { scheduler_.Dispatch(Corvane::Scheduler::kNoTimeout, 0); }

  kit_test::ManualTimeSource source_;
  Corvane::ScopedKitTimeSource use_{&source_};
  Corvane::Scheduler scheduler_{8, nullptr};
};

TEST_F(BundlingTest, TheClockHoldsForItsDelayAndAFlushOrEnableZeroLetsPacketsGo) {
  StreamBundling bundling;
  EXPECT_FALSE(bundling.IsEnabled());
  bundling.Enable(10000);
  const uint64_t enabled = Now();
  EXPECT_EQ(bundling.GetLastFlushTime().value, enabled);
  source_.now += 10000;  // not more than the delay: still held
  EXPECT_EQ(bundling.GetLastFlushTime().value, enabled);
  source_.now += 1;  // past it: the clock moves on by itself
  EXPECT_EQ(bundling.GetLastFlushTime().value, Now());

  source_.now += 3;
  bundling.ResetTimer();
  EXPECT_EQ(bundling.PeekLastFlushTime().value, Now());

  bundling.Enable(0);  // still on, with no hold
  EXPECT_TRUE(bundling.IsEnabled());
  source_.now += 1;
  EXPECT_EQ(bundling.GetLastFlushTime().value, Now());
}

TEST_F(BundlingTest, TheFlushJobStartsOnceFlushesEachPeriodAndStopsWithAFlush) {
  CountingFlush flush;
  Corvane::ScopedStationFlush install(&flush);
  BundlingPolicy policy(scheduler_);
  EXPECT_EQ(policy.GetFlushPeriod(), 75u);
  EXPECT_TRUE(policy.UsesBundling(1));
  EXPECT_FALSE(policy.UsesBundling(3));
  EXPECT_TRUE(policy.UsesBundling(0));

  policy.StopFlushJob();  // none runs: nothing
  EXPECT_EQ(flush.flushes, 0);
  policy.StartFlushJob();
  const auto* job = policy.GetFlushJob();
  policy.StartFlushJob();
  EXPECT_EQ(policy.GetFlushJob(), job);
  EXPECT_EQ(scheduler_.CountJobs(), 1u);
  const StreamBundling& doBundling = StreamSettings::ForType(Corvane::kStreamTypeDO).bundling;
  EXPECT_TRUE(doBundling.IsEnabled());
  EXPECT_EQ(doBundling.GetDelay(), BundlingPolicy::kFlushJobHoldMs);

  source_.now += policy.GetFlushPeriod();  // the kit clock may have started just now
  Pass();  // a flush period after time 0, the job's last flush
  EXPECT_EQ(flush.flushes, 1);
  source_.now += BundlingPolicy::kFlushJobPeriodMs;
  Pass();  // 50 ms after the flush: below the 75 ms period
  EXPECT_EQ(flush.flushes, 1);
  source_.now += BundlingPolicy::kFlushJobPeriodMs;
  Pass();  // 100 ms
  EXPECT_EQ(flush.flushes, 2);

  policy.StopFlushJob();
  EXPECT_EQ(flush.flushes, 3);
  EXPECT_FALSE(policy.IsFlushJobRunning());
  EXPECT_EQ(scheduler_.CountJobs(), 0u);
  EXPECT_TRUE(doBundling.IsEnabled());
  EXPECT_EQ(doBundling.GetDelay(), 0u);
}

TEST_F(BundlingTest, WithoutStationsAFlushResetsOnlyAnEnabledDOClock) {
  StreamSettings& doSettings = StreamSettings::ForType(Corvane::kStreamTypeDO);
  Corvane::GetStationFlush().FlushAllStations();
  EXPECT_EQ(doSettings.bundling.PeekLastFlushTime().value, 0u);  // disabled: left alone
  doSettings.bundling.Enable(10000);
  source_.now += 40;
  Corvane::GetStationFlush().FlushAllStations();
  EXPECT_EQ(doSettings.bundling.PeekLastFlushTime().value, Now());
}

TEST_F(BundlingTest, APolicyGoingAwayStopsItsJob) {
  CountingFlush flush;
  Corvane::ScopedStationFlush install(&flush);
  {
    BundlingPolicy policy(scheduler_);
    policy.StartFlushJob();
  }
  EXPECT_EQ(flush.flushes, 1);
  EXPECT_EQ(scheduler_.CountJobs(), 0u);
}

}  // namespace
