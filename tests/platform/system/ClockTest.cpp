#include "platform/system/Clock.h"

#include <gtest/gtest.h>
#include <time.h>

namespace platform {
namespace {

TEST(PlatformClockTest, MonotonicClockNeverGoesBackAndAgreesWithItsTicks) {
  uint64_t previous = ReadMonotonicMicroseconds();
  for (int i = 0; i < 100000; ++i) {
    const uint64_t now = ReadMonotonicMicroseconds();
    ASSERT_GE(now, previous);
    previous = now;
  }
  const uint64_t ticks = ReadMonotonicTicks();
  EXPECT_NEAR(static_cast<double>(ticks / 1000), static_cast<double>(ReadMonotonicMicroseconds()), 100000.0);
}

TEST(PlatformClockTest, LocalTimeMatchesTheCLibraryAndStaysInRange) {
  // Retry across a second boundary so both readings describe the same second. The bracketing
  // reads use the clock the code reads: time() may take a coarser clock that lags it.
  const auto seconds = [] {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
  };
  for (int attempt = 0; attempt < 3; ++attempt) {
    const time_t before = seconds();
    const LocalTime local = GetLocalTime();
    if (seconds() != before) continue;
    tm expected{};
    localtime_r(&before, &expected);
    EXPECT_EQ(local.year, expected.tm_year + 1900);
    EXPECT_EQ(local.month, expected.tm_mon + 1);
    EXPECT_EQ(local.day, expected.tm_mday);
    EXPECT_EQ(local.dayOfWeek, expected.tm_wday);
    EXPECT_EQ(local.hour, expected.tm_hour);
    EXPECT_EQ(local.minute, expected.tm_min);
    EXPECT_EQ(local.second, expected.tm_sec);
    EXPECT_LT(local.millisecond, 1000);
    return;
  }
  FAIL() << "the second changed during every attempt";
}

}  // namespace
}  // namespace platform
