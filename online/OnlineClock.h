#pragma once
// The clock of the online layer's timers: request send and retry timers, the web-service
// client's availability recheck and the infocast's age. The monotonic clock by default;
// tests put a settable one in force to step through minutes at once.
//
//   uint64_t now = zyn::GetOnlineClock().NowTicks();
//   zyn::ScopedService<zyn::OnlineClock> use(zyn::OnlineClockSlot(), fakeClock);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/core/time/Stopwatch.h"

namespace zyn {

class OnlineClock {
 public:
  static constexpr uint64_t kTicksPerSecond = 1000000000;
  virtual ~OnlineClock() = default;
  /// Monotonic ticks (nanoseconds) since an arbitrary start.
  virtual uint64_t NowTicks() = 0;
};

ServiceSlot<OnlineClock>& OnlineClockSlot();
/// OnlineClockSlot().Get().
OnlineClock& GetOnlineClock();

/// The online clock in milliseconds, cut to 32 bits (the request retry timers' time).
uint32_t OnlineClockMilliseconds();

/// A stopwatch over the online clock, read in seconds.
class OnlineStopwatch {
 public:
  bool IsRunning() const { return watch_.running != 0; }
  /// Stops and clears it.
  void Clear() { watch_ = Stopwatch{}; }
  /// Clears it and starts it from zero.
  void Restart() {
    Clear();
    watch_.Lap(GetOnlineClock().NowTicks());
  }
  /// The running time in seconds; 0 when it does not run.
  double ElapsedSeconds() const;

 private:
  Stopwatch watch_;
};

}  // namespace zyn
