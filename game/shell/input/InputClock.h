#pragma once
// The time base of the input code: the millisecond clock that stamps frames and events
// and the high-resolution counter of the stopwatches. The game clock serves unless tests
// or replays install their own source, so that hold times, taps and stick easing are exact.
//
//   uint32_t now = zyn::InputTimeMs();
//   zyn::ScopedService<zyn::InputClockSource> use(zyn::InputClockSourceSlot(), manualClock);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// Counter ticks per second of InputCounterTicks.
constexpr uint64_t kInputCounterTicksPerSecond = 1000000;

class InputClockSource {
 public:
  virtual ~InputClockSource() = default;
  /// Milliseconds, wrapping (the game clock).
  virtual uint32_t TimeMs() const = 0;
  /// kInputCounterTicksPerSecond ticks, monotonic.
  virtual uint64_t CounterTicks() const = 0;
};

/// The clock source in force: the game clock unless another is installed.
ServiceSlot<InputClockSource>& InputClockSourceSlot();
/// Milliseconds of the clock in force.
uint32_t InputTimeMs();
/// High-resolution counter ticks of the clock in force.
uint64_t InputCounterTicks();

}  // namespace zyn
