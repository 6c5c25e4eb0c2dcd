/*
 * Drives the timer template with a hand-set clock, so expiry can be checked without waiting. A
 * timeout in seconds is stored as an absolute expiry in milliseconds, kept within the range of the
 * time type.
 */
#include "engine/core/time/ITimer.h"
#include "engine/core/time/TimerRemaining.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

template <typename T>
class ManualTimer : public ITimer<T> {
 public:
  T GetTime() const override { return now; }
  T now = 0;
};

TEST(ITimerTest, TimeOutIsNowPlusTruncatedMilliseconds) {
  ManualTimer<unsigned int> timer;
  timer.now = 1000;
  // 2500.9 ms is truncated to 2500, and 1000 + 2500 gives 3500; reaching exactly that time counts
  // as expired.
  timer.SetTimeoutSeconds(2.5009f);
  EXPECT_EQ(timer.GetExpiry(), 3500u);
  EXPECT_FALSE(timer.HasExpired());
  timer.now = 3500;
  EXPECT_TRUE(timer.HasExpired());
}

TEST(ITimerTest, NegativeAndOutOfRangeTimeOutsStayInRange) {
  ManualTimer<unsigned int> timer;
  timer.now = 50;
  timer.SetTimeoutSeconds(-3.0f);
  EXPECT_EQ(timer.GetExpiry(), 50u);
  EXPECT_TRUE(timer.HasExpired());
  // 1e15 ms does not fit 32 bits, so the expiry stops at the maximum.
  timer.SetTimeoutSeconds(1e12f);
  EXPECT_EQ(timer.GetExpiry(), std::numeric_limits<unsigned int>::max());
  ManualTimer<uint64_t> wide;
  wide.now = uint64_t{1} << 40;
  wide.SetTimeoutSeconds(1e6f);
  EXPECT_EQ(wide.GetExpiry(), (uint64_t{1} << 40) + 1000000000u);
}

TEST(ITimerTest, TheTimeLeftIsNeverNegative) {
  ManualTimer<uint64_t> timer;
  timer.now = 1000;
  timer.SetTimeoutSeconds(2.5f);
  EXPECT_FLOAT_EQ(zyn::GetTimerRemainingSeconds(timer), 2.5f);
  timer.now = 3000;
  EXPECT_FLOAT_EQ(zyn::GetTimerRemainingSeconds(timer), 0.5f);
  // The types are unsigned: at 3501 a plain 3500 - now would wrap to a huge value.
  for (uint64_t now : {uint64_t{3500}, uint64_t{3501}, std::numeric_limits<uint64_t>::max()}) {
    timer.now = now;
    EXPECT_EQ(zyn::GetTimerRemainingSeconds(timer), 0.0f) << now;
  }
}

}  // namespace
