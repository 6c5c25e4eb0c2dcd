/*
 * Accumulates clock differences per step in a window array, which closing the window either adds
 * to the measured totals or throws away. StartFrameSteps sets the first reference read;
 * EndFrameStep charges the time since that reference and moves it on. The log divides the totals
 * by the frame count and reports what the steps leave over as the rest of the loop.
 */
#include "game/shell/timing/FrameStepTimes.h"

#include <chrono>

#include "engine/core/log/Log.h"
#include "engine/core/math/Scalar.h"

namespace zyn {
namespace {

constexpr double kNanosecondsPerMicrosecond = 1000.0;
constexpr double kMicrosecondsPerSecond = 1000000.0;

// In the order of FrameStep, since the log indexes it by step number.
constexpr const char* kStepNames[kFrameStepCount] = {"world", "scripts", "physics", "animation", "cloth", "render glue",
                                                          "player"};

uint64_t ReadSteadyClock() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

struct FrameStepValues {
  FrameStepClock clock = &ReadSteadyClock;
  uint64_t lastRead = 0;
  // There is one start time, so a nested step cannot contain another one.
  uint64_t nestedStart = 0;
  uint64_t window[kFrameStepCount] = {};
  uint64_t measured[kFrameStepCount] = {};
};
FrameStepValues g_steps;

}  // namespace

void StartFrameSteps() { g_steps.lastRead = g_steps.clock(); }

void EndFrameStep(FrameStep step) {
  const uint64_t now = g_steps.clock();
  g_steps.window[static_cast<uint32_t>(step)] += now - g_steps.lastRead;
  g_steps.lastRead = now;
}

void BeginNestedFrameStep() { g_steps.nestedStart = g_steps.clock(); }

void EndNestedFrameStep(FrameStep step) {
  const uint64_t elapsed = g_steps.clock() - g_steps.nestedStart;
  g_steps.window[static_cast<uint32_t>(step)] += elapsed;
  // Start at 100, nested from 130 to 150, end at 200: lastRead moves to 120, so the outer step
  // gets 80 and the nested one 20.
  g_steps.lastRead += elapsed;  // the step around it is not charged for it
}

void CloseFrameStepWindow(bool measured) {
  for (uint32_t i = 0; i < kFrameStepCount; ++i) {
    if (measured) g_steps.measured[i] += g_steps.window[i];
    g_steps.window[i] = 0;
  }
}

uint64_t GetMeasuredFrameStepNanoseconds(FrameStep step) { return g_steps.measured[static_cast<uint32_t>(step)]; }

void LogFrameStepTimes(uint32_t measuredFrames, double measuredSeconds) {
  if (measuredFrames == 0 || measuredSeconds <= 0.0) {
    Log("Frame steps: no measured frames");
    return;
  }
  // 600 frames in 10 seconds give 16666.7 us a frame; the early return above keeps the divisions
  // off zero.
  const double frameMicroseconds = measuredSeconds * kMicrosecondsPerSecond / measuredFrames;
  Log("Frame steps: mean time per frame over %u measured frame(s) of %.1f us each:", measuredFrames, frameMicroseconds);
  double stepsMicroseconds = 0.0;
  for (uint32_t i = 0; i < kFrameStepCount; ++i) {
    const double microseconds = static_cast<double>(g_steps.measured[i]) / kNanosecondsPerMicrosecond / measuredFrames;
    stepsMicroseconds += microseconds;
    Log("  %-12s %9.2f us (%4.1f%%)", kStepNames[i], microseconds, static_cast<double>(kPercent) * microseconds / frameMicroseconds);
  }
  // What the main loop does around the steps: menus, sound, input, the frame's end.
  const double rest = frameMicroseconds - stepsMicroseconds;
  Log("  %-12s %9.2f us (%4.1f%%)", "rest of loop", rest, static_cast<double>(kPercent) * rest / frameMicroseconds);
}

FrameStepClock SetFrameStepClock(FrameStepClock clock) {
  const FrameStepClock previous = g_steps.clock;
  g_steps.clock = clock != nullptr ? clock : &ReadSteadyClock;
  return previous;
}

void ResetFrameStepTimes() {
  // The clock outlives the reset, but lastRead is back to 0: call StartFrameSteps before the next
  // EndFrameStep, or that step is charged the clock's whole value.
  const FrameStepClock clock = g_steps.clock;
  g_steps = FrameStepValues{};
  g_steps.clock = clock;
}

}  // namespace zyn
