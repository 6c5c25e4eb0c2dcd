#include "engine/core/time/TimerRemaining.h"

namespace zyn {

namespace {
constexpr float kSecondsPerMillisecond = 0.001f;
}

float GetTimerRemainingSeconds(const ITimer<uint64_t>& timer) {
  const uint64_t now = timer.GetTime();
  const uint64_t deadline = timer.GetExpiry();
  // Compared before subtracting: the unsigned difference of a passed deadline would wrap.
  if (now >= deadline) return 0.0f;
  return static_cast<float>(deadline - now) * kSecondsPerMillisecond;
}

}  // namespace zyn
