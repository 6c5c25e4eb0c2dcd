#include "net/kit/time/Stopwatch.h"

#include "net/kit/time/KitClock.h"
#include "platform/system/Clock.h"

namespace Corvane {

namespace {
constexpr uint64_t kStopwatchUsPerMs = 1000;
}  // namespace

void Stopwatch::Restart() {
  // Both readings from one look at the counter: the kit clock follows it unless a time
  // source stands in.
  startMicroseconds_ = platform::ReadMonotonicMicroseconds();
  startMilliseconds_ = GetKitTimeAt(startMicroseconds_);
}

uint64_t Stopwatch::Elapsed(bool restart) {
  const uint64_t microseconds = platform::ReadMonotonicMicroseconds();
  const uint64_t milliseconds = GetKitTimeAt(microseconds);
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
