#pragma once
// Clocks of the operating system.
//
//   uint64_t start = platform::ReadMonotonicMicroseconds();
//   ...
//   uint64_t spent = platform::ReadMonotonicMicroseconds() - start;
//   platform::LocalTime now = platform::GetLocalTime();  // for log lines and file names
//
// The monotonic clock never goes back and is the same on every core; budgets are
// measured on it in 64 bits, never on a wrapping 32-bit counter.

#include <cstdint>

namespace platform {

/// Wall-clock time of the local time zone, broken down.
struct LocalTime {
  uint16_t year;         // e.g. 2026
  uint16_t month;        // 1 to 12
  uint16_t dayOfWeek;    // 0 Sunday to 6 Saturday
  uint16_t day;          // 1 to 31
  uint16_t hour;         // 0 to 23
  uint16_t minute;       // 0 to 59
  uint16_t second;       // 0 to 60 (a leap second)
  uint16_t millisecond;  // 0 to 999
};

/// Ticks of the monotonic clock per second.
constexpr uint64_t kMonotonicTicksPerSecond = 1000000000;

/// The monotonic clock in ticks (nanoseconds) since an arbitrary start.
uint64_t ReadMonotonicTicks();
/// The monotonic clock in microseconds since an arbitrary start.
uint64_t ReadMonotonicMicroseconds();
/// The processor's time-stamp counter (the monotonic ticks where the processor has none).
uint64_t ReadTimeStampCounter();
/// The local date and time with milliseconds.
LocalTime GetLocalTime();

}  // namespace platform
