/*
 * Reads the online layer's time through a replaceable clock slot; milliseconds and stopwatch
 * seconds both come from it, so a substituted clock moves them together.
 */
#include "online/OnlineClock.h"

#include "platform/system/Clock.h"

namespace zyn {
namespace {

class MonotonicOnlineClock final : public OnlineClock {
 public:
  uint64_t NowTicks() override { return platform::ReadMonotonicTicks(); }
};

}  // namespace

ServiceSlot<OnlineClock>& OnlineClockSlot() {
  static MonotonicOnlineClock monotonic;
  static ServiceSlot<OnlineClock> slot(monotonic, ServiceDefault::kReal);
  return slot;
}

OnlineClock& GetOnlineClock() { return OnlineClockSlot().Get(); }

// 1000000000 / 1000 gives 1000000 ticks per millisecond, and the cut to 32 bits wraps after
// 4294967295 ms, about 49.7 days.
uint32_t OnlineClockMilliseconds() {
  return static_cast<uint32_t>(GetOnlineClock().NowTicks() / (OnlineClock::kTicksPerSecond / 1000));
}

double OnlineStopwatch::ElapsedSeconds() const {
  if (!IsRunning()) return 0.0;
  // Reading through a copy leaves watch_ as it was.
  Stopwatch copy = watch_;
  return static_cast<double>(copy.GetElapsed(GetOnlineClock().NowTicks())) / OnlineClock::kTicksPerSecond;
}

}  // namespace zyn
