#pragma once
// When a duplication space is matched: on the operations that move objects, every period,
// or both. A space with Periodic off is matched only on operations.
//
//   Corvane::MatchOperationTriggers triggers;          // on operations, every 250 ms
//   if (triggers.IsDue()) space.Match();               // the period starts again now

#include <cstdint>

#include "net/kit/time/KitClock.h"
#include "net/kit/time/Time.h"

namespace Corvane {

struct MatchOperationTriggers {
  static constexpr uint32_t kDefaultPeriodMs = 250;

  bool onOperations = true;
  bool periodic = true;
  uint32_t periodMs = kDefaultPeriodMs;
  /// The last periodic match (0: never).
  Time last{0};

  /// False without Periodic or within the period of the last match; otherwise the period
  /// starts again now and the answer is true.
  bool IsDue() {
    if (!periodic) return false;
    const Time now = GetKitTimeNow();
    if (last.value != 0 && now.value - last.value <= periodMs) return false;
    last = now;
    return true;
  }
};

}  // namespace Corvane
