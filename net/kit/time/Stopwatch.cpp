#include "net/kit/time/Stopwatch.h"

#include "net/kit/time/KitClock.h"
#include "platform/system/Clock.h"

namespace Corvane {

namespace {
constexpr uint64_t kStopwatchUsPerMs = 1000;
}  // namespace

void Stopwatch::Restart() {
  startMicroseconds_ = platform::ReadMonotonicMicroseconds();
  startMilliseconds_ = GetKitTime();
}

uint64_t Stopwatch::Elapsed(bool restart) {
  const uint64_t microseconds = platform::ReadMonotonicMicroseconds();
  const uint64_t milliseconds = GetKitTime();
  const uint64_t counted = microseconds - startMicroseconds_;
  const uint64_t clocked = (milliseconds - startMilliseconds_) * kStopwatchUsPerMs;
  const uint64_t disagreement = counted > clocked ? counted - clocked : clocked - counted;
  if (restart) {
    startMicroseconds_ = microseconds;
    startMilliseconds_ = milliseconds;
  }
  return disagreement > kMaxDisagreementUs ? clocked : counted;
}

}  // namespace Corvane
