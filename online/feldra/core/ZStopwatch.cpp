#include "online/feldra/core/ZStopwatch.h"

#include <atomic>
#include <chrono>

namespace Feldra {
namespace {

constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr double kMillisecondsPerMicrosecond = 0.001;

std::atomic<ZStopwatch::Clock> gClock{nullptr};

int64_t MonotonicMilliseconds() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

}  // namespace

int64_t ZStopwatch::Now() {
  const Clock clock = gClock.load(std::memory_order_acquire);
  return clock ? clock() : MonotonicMilliseconds();
}

void ZStopwatch::SetClock(Clock clock) { gClock.store(clock, std::memory_order_release); }

int64_t ZStopwatch::FromTicks(int64_t ticks, int32_t unit) {
  switch (unit) {
    case kSeconds: return static_cast<int64_t>(static_cast<uint64_t>(ticks) / kMillisecondsPerSecond);
    case kMilliseconds: return ticks;
    case kMicroseconds: return static_cast<int64_t>(static_cast<double>(ticks) / kMillisecondsPerMicrosecond);
    case kTicks: return ticks;
    default: return 0;
  }
}

int64_t ZStopwatch::ToTicks(int64_t value, int32_t unit) {
  switch (unit) {
    case kSeconds: return value * kMillisecondsPerSecond;
    case kMilliseconds: return value;
    case kMicroseconds: return static_cast<int64_t>(static_cast<double>(value) * kMillisecondsPerMicrosecond);
    case kTicks: return value;
    default: return 0;
  }
}

}  // namespace Feldra
