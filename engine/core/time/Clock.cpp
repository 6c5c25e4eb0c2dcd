#include "engine/core/time/Clock.h"

#include <atomic>

#include "platform/system/Clock.h"

namespace zyn {
namespace {
// The game clock is kept by the main thread, but reading it elsewhere must not race:
// both words are atomics. Relaxed suffices throughout: each is a counter on its own,
// published with no other data, and coherence alone keeps a thread's readings ordered.
std::atomic<uint64_t> g_lastReading{0};
std::atomic<uint64_t> g_runningTotal{0};
std::atomic<uint32_t> g_frameNumber{0};

constexpr uint64_t kMeasureMicroseconds = 10000;
constexpr uint32_t kTicksPerMHzOver10ms = 9999;
constexpr uint32_t kUnknownMHz = 500;
}  // namespace

void InitClock() { g_lastReading.store(ReadCounterMicroseconds(), std::memory_order_relaxed); }

uint64_t ReadCounterMicroseconds() { return platform::ReadMonotonicMicroseconds(); }

uint64_t GetTimeMicroseconds() {
  const uint64_t now = ReadCounterMicroseconds();
  uint64_t last = g_lastReading.load(std::memory_order_relaxed);
  // Only the thread that moves the last reading forward adds the step, so concurrent
  // callers never count the same span twice; a reading that goes back adds nothing.
  while (now > last) {
    if (g_lastReading.compare_exchange_weak(last, now, std::memory_order_relaxed)) {
      return g_runningTotal.fetch_add(now - last, std::memory_order_relaxed) + (now - last);
    }
  }
  return g_runningTotal.load(std::memory_order_relaxed);
}

uint64_t GetTimeMs() { return GetTimeMicroseconds() / 1000; }

uint64_t ReadTimeStampCounter() { return platform::ReadTimeStampCounter(); }

uint32_t MeasureCpuMHz() {
  const uint64_t startTicks = ReadTimeStampCounter();
  const uint64_t start = ReadCounterMicroseconds();
  while (ReadCounterMicroseconds() - start < kMeasureMicroseconds) {
  }
  const uint64_t endTicks = ReadTimeStampCounter();
  // The low 32 bits suffice: 10 ms of ticks fit unless the clock passes 400 GHz.
  const uint32_t elapsed = static_cast<uint32_t>(endTicks) - static_cast<uint32_t>(startTicks);
  const uint32_t mhz = elapsed / kTicksPerMHzOver10ms;
  return mhz != 0 ? mhz : kUnknownMHz;
}

void AdvanceFrameNumber() { g_frameNumber.fetch_add(1, std::memory_order_relaxed); }

uint32_t GetFrameNumber() { return g_frameNumber.load(std::memory_order_relaxed); }

}  // namespace zyn
