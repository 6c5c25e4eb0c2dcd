#pragma once
// The time base of the input code: the millisecond clock that stamps frames and events
// and the high-resolution counter of the stopwatches. Tests and replays install their
// own source so that hold times, taps and stick easing are exact.

#include <cstdint>

namespace zyn {

/// Counter ticks per second of InputCounterTicks.
constexpr uint64_t kInputCounterTicksPerSecond = 1000000;

struct InputClockSource {
  uint32_t (*timeMs)();         ///< milliseconds, wrapping (the game clock)
  uint64_t (*counterTicks)();   ///< kInputCounterTicksPerSecond ticks, monotonic
};

/// Milliseconds of the game clock.
uint32_t InputTimeMs();
/// High-resolution counter ticks.
uint64_t InputCounterTicks();
/// Replaces the clock (null restores the game clock).
void SetInputClockSource(const InputClockSource* source);

}  // namespace zyn
