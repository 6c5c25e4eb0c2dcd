/*
 * Checks the kit's clock, stopwatch and gauges against a time source that moves only when a test
 * changes its reading. The fixture puts that source in place for each test, so elapsed times can
 * be compared exactly instead of within a tolerance. The stopwatch and the gauges read the same
 * clock, so one step of the source moves them all. Gauges also link themselves into a registry
 * shared by the process, which is why counts there are compared with a reading taken first.
 */
#include <gtest/gtest.h>

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/time/Chrono.h"
#include "net/kit/time/GaugeCounter.h"
#include "net/kit/time/KitClock.h"
#include "platform/system/Clock.h"
#include "tests/net/kit/ManualTimeSource.h"

namespace {

class KitTimeTest : public ::testing::Test {
 protected:
  kit_test::ManualTimeSource source_;
  // Declared after source_, so it is built later and destroyed first, while the source it points
  // to still exists.
  Corvane::ScopedKitTimeSource use_{&source_};
};

TEST_F(KitTimeTest, TheClockStartsAtOneAndNeverGoesBack) {
  Corvane::ResetKitTime();
  EXPECT_EQ(Corvane::GetKitTime(), 1u);
  source_.now += 250;
  EXPECT_EQ(Corvane::GetKitTime(), 251u);
  source_.now -= 5000;  // the reading jumps back
  // A reading below the last one moves the clock by 1, from 251 to 252, and becomes the new base:
  // the next 10 milliseconds give 262, not a wait until the source has caught up 5000.
  EXPECT_EQ(Corvane::GetKitTime(), 252u);
  source_.now += 10;
  EXPECT_EQ(Corvane::GetKitTime(), 262u);
  EXPECT_EQ(Corvane::GetKitTime(), 262u);
}

TEST_F(KitTimeTest, ACounterReadingAlreadyTakenGivesTheClockItStandsForUnlessASourceStandsIn) {
  source_.now += 7;
  const uint64_t sourced = Corvane::GetKitTime();
  EXPECT_EQ(Corvane::GetKitTimeAt(platform::ReadMonotonicMicroseconds() + 9000000), sourced);  // the source's

  Corvane::ScopedKitTimeSource counter(nullptr);
  const uint64_t reading = platform::ReadMonotonicMicroseconds();
  const uint64_t at = Corvane::GetKitTimeAt(reading);
  EXPECT_GE(at, sourced);
  // Readings are in microseconds and kit time in milliseconds, so 5000000 more adds 5000.
  EXPECT_EQ(Corvane::GetKitTimeAt(reading + 5000000), at + 5000);  // five seconds on in the same reading's terms
  EXPECT_GT(Corvane::GetKitTime(), at + 5000);  // and never back
}

TEST_F(KitTimeTest, AStopwatchAccumulatesBetweenStartAndStop) {
  Corvane::Chrono watch;
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(watch.GetElapsed(), 0u);
  ASSERT_TRUE(watch.Start());
  source_.now += 40;
  EXPECT_EQ(watch.GetElapsed(), 40u);
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(watch.Start());  // already running
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidOperation);
  source_.now += 2;
  // The refused Start did not restart the run, so both steps count: 40 + 2.
  EXPECT_EQ(watch.Stop(), 42u);
  source_.now += 100;
  EXPECT_EQ(watch.GetElapsed(), 42u);
  Corvane::SignalErrorCode(0);
  EXPECT_EQ(watch.Stop(), Corvane::Chrono::kNotRunning);  // −1, the total kept
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorInvalidOperation);
  EXPECT_EQ(watch.GetElapsed(), 42u);
  ASSERT_TRUE(watch.Start());  // clears the total
  EXPECT_EQ(watch.GetElapsed(), 0u);
}

TEST_F(KitTimeTest, GaugesTrackTheirExtremesByDirection) {
  Corvane::GaugeCounter gauge(u"Queue", true, 60000);
  EXPECT_EQ(gauge.GetWeight(), 1.0f);
  EXPECT_EQ(gauge.Add(5), 5u);
  EXPECT_EQ(gauge.GetMaximum(), 5u);
  EXPECT_EQ(gauge.GetMinimum(), 0u);
  EXPECT_EQ(gauge.Subtract(3), 2u);
  EXPECT_EQ(gauge.GetMinimum(), 0u);  // 2 does not undercut 0
  gauge.Set(9);
  gauge.Set(1);
  EXPECT_EQ(gauge.GetMaximum(), 9u);
  EXPECT_EQ(gauge.GetMinimum(), 0u);
  gauge.Reset();
  // Reset takes the current value, 1, as both extremes and forgets the earlier 9 and 0.
  EXPECT_EQ(gauge.GetMaximum(), 1u);
  EXPECT_EQ(gauge.GetMinimum(), 1u);
  EXPECT_EQ(gauge.GetMean(), 1.0f);
  EXPECT_EQ(gauge.Add(3), 4u);
  EXPECT_EQ(gauge.GetMinimum(), 1u);  // Add leaves the minimum
  EXPECT_EQ(gauge.Subtract(4), 0u);
  EXPECT_EQ(gauge.GetMaximum(), 4u);  // Subtract leaves the maximum
  EXPECT_EQ(gauge.GetMinimum(), 0u);
}

TEST_F(KitTimeTest, AGaugeThatIsNotStartedStartsAtItsFirstChange) {
  Corvane::GaugeCounter gauge(u"Window", false, 60000);
  source_.now += 700;
  gauge.Set(7);
  EXPECT_TRUE(gauge.IsStarted());
  EXPECT_EQ(gauge.GetMaximum(), 7u);
  // The minimum is 7 and not 0, because the first change resets the gauge at the new value.
  EXPECT_EQ(gauge.GetMinimum(), 7u);
  EXPECT_EQ(gauge.GetStartTime(), static_cast<uint32_t>(Corvane::GetKitTime()));
  Corvane::GaugeCounter added(u"Added", false, 60000);
  added.Add(3);
  EXPECT_EQ(added.GetMinimum(), 3u);  // reset at the new value
}

TEST_F(KitTimeTest, GaugesJoinTheRegistryUnlessCountersAreDisabled) {
  const uint32_t before = Corvane::GaugeCounter::GetCount();
  {
    Corvane::GaugeCounter a(u"A", true, 60000);
    Corvane::GaugeCounter b(u"B", true, 60000);
    EXPECT_EQ(Corvane::GaugeCounter::GetCount(), before + 2);
    EXPECT_EQ(b.GetSerial(), a.GetSerial() + 1);
    EXPECT_EQ(a.GetNext(), &b);
    Corvane::GaugeCounter::SetDisabled(true);
    // Built while counters are disabled, so it never joins; its destruction must not lower the
    // count either, which the comparison after the block confirms.
    Corvane::GaugeCounter hidden(u"Hidden", true, 60000);
    EXPECT_EQ(Corvane::GaugeCounter::GetCount(), before + 2);
    Corvane::GaugeCounter::SetDisabled(false);
  }
  EXPECT_EQ(Corvane::GaugeCounter::GetCount(), before);
  for (Corvane::GaugeCounter* c = Corvane::GaugeCounter::GetFirst(); c != nullptr; c = c->GetNext()) {
    EXPECT_NE(std::u16string(c->GetName()), u"A");
  }
}

}  // namespace
