#pragma once
// A high-resolution stopwatch over counter ticks: accumulates running spans.
//
//   zyn::Stopwatch watch;
//   watch.Lap(counter());                 // starts it
//   uint64_t ticks = watch.Lap(counter()); // span since the last lap; keeps running
//
// The caller passes the counter reading (any monotonic tick count), so code with a
// scripted time base (tests, replays) feeds its own ticks.

#include <cstdint>

namespace zyn {

struct Stopwatch {
  uint8_t running = 0;
  uint64_t accumulated = 0;
  uint64_t start = 0;

  /// Adds the running span and restarts it at `now` (or starts the watch); returns the
  /// accumulated ticks and clears them, so the watch keeps running.
  uint64_t Lap(uint64_t now);
  /// Returns the accumulated ticks including the running span, which it folds in and
  /// restarts at `now`; the watch keeps running (a stopped one answers its ticks unchanged).
  uint64_t GetElapsed(uint64_t now);
  /// Returns the accumulated ticks plus the running span; leaves the watch stopped and empty.
  uint64_t TakeElapsed(uint64_t now);
};

}  // namespace zyn
