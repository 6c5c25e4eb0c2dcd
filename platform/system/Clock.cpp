/*
 * Reads the system's monotonic and wall clocks and the processor's counter, turning the first two
 * into plain integers.
 */
#include "platform/system/Clock.h"

#include <sys/time.h>
#include <time.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform {

uint64_t ReadMonotonicTicks() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
  return static_cast<uint64_t>(now.tv_sec) * kMonotonicTicksPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t ReadMonotonicMicroseconds() { return ReadMonotonicTicks() / 1000; }

// The two branches count in different units, so a difference is not portably a time.
uint64_t ReadTimeStampCounter() {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  return ReadMonotonicTicks();
#endif
}

LocalTime GetLocalTime() {
  timespec now;
  // One reading supplies both the calendar fields and the milliseconds, so they belong to the same
  // second.
  clock_gettime(CLOCK_REALTIME, &now);
  tm broken{};
  localtime_r(&now.tv_sec, &broken);
  LocalTime local;
  // tm counts years from 1900 and months from 0: 126 and 0 become January 2026.
  local.year = static_cast<uint16_t>(broken.tm_year + 1900);
  local.month = static_cast<uint16_t>(broken.tm_mon + 1);
  local.dayOfWeek = static_cast<uint16_t>(broken.tm_wday);
  local.day = static_cast<uint16_t>(broken.tm_mday);
  local.hour = static_cast<uint16_t>(broken.tm_hour);
  local.minute = static_cast<uint16_t>(broken.tm_min);
  local.second = static_cast<uint16_t>(broken.tm_sec);
  local.millisecond = static_cast<uint16_t>(now.tv_nsec / 1000000);
  return local;
}

}  // namespace platform
