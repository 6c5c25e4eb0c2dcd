#pragma once
// Millisecond intervals on one monotonic clock, which tests can replace.

#include <cstdint>

namespace Feldra {

class ZStopwatch {
 public:
  enum Unit : int32_t { kSeconds = 0, kMilliseconds = 1, kMicroseconds = 2, kTicks = 3 };

  /// Milliseconds since the clock's start.
  static int64_t Now();
  /// Installs the clock the stopwatches read (null: the monotonic clock again).
  using Clock = int64_t (*)();
  static void SetClock(Clock clock);

  ZStopwatch() : start_(Now()) {}
  void Restart() { start_ = Now(); }
  int64_t Elapsed(int32_t unit) const { return FromTicks(Now() - start_, unit); }

  /// Ticks in the unit: whole seconds, milliseconds, microseconds or ticks; 0 for another unit.
  static int64_t FromTicks(int64_t ticks, int32_t unit);
  /// A value of the unit in ticks; 0 for another unit.
  static int64_t ToTicks(int64_t value, int32_t unit);

 private:
  int64_t start_;
};

}  // namespace Feldra
