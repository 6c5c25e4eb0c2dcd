/*
 * Gathers call times per registered timer and prints them as a table. A ScopedTimer restarts its
 * record's stopwatch on entry and adds the elapsed time on exit; Print folds the frame's sums into
 * the totals and then clears them. The record array is sized once, in the manager's constructor,
 * so timers must be registered before the manager is made.
 */
#include "bfx/runtime/timers/TimerManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/timers/TimerRegistration.h"
#include "platform/system/Clock.h"

namespace bfx {
namespace {

constexpr const char* kHeader[] = {
    "     system name      avg     max     avg     max    avg    max\n",
    "                    frame   frame   frame   frame   call   call\n",
    "                     time    time   count   count   time   time\n",
    "     -----------    -----   -----   -----   -----   ----   ----\n",
};
// Print writes exactly this many bytes per header line: 63 characters and the newline. An edited
// header line must keep that width.
constexpr size_t kHeaderLength = 64;
constexpr size_t kLineBuffer = 1024;
constexpr int64_t kMicrosecondsPerSecond = 1000000;

}  // namespace

void Stopwatch::Start() {
  startCount = static_cast<int64_t>(platform::ReadMonotonicTicks());
  running = true;
}

void Stopwatch::Stop() {
  accumulated += static_cast<int64_t>(platform::ReadMonotonicTicks()) - startCount;
  running = false;
}

int64_t Stopwatch::Microseconds() const {
  int64_t ticks = accumulated;
  if (running) ticks += static_cast<int64_t>(platform::ReadMonotonicTicks()) - startCount;
  // Multiplying before dividing keeps the precision: at 3,000,000 ticks a second, 4 ticks give 1
  // microsecond, where dividing first would give 0.
  return ticks * kMicrosecondsPerSecond / static_cast<int64_t>(platform::kMonotonicTicksPerSecond);
}

void TimerRecord::AddCall(uint32_t microseconds) {
  ++callsThisFrame;
  timeThisFrame += microseconds;
  largestCall = std::max(largestCall, microseconds);
}

TimerManager::TimerManager() : recordCount_(TimerRegistration::GetCount()), auxiliary_(kCategorySystem) {
  records_ = static_cast<TimerRecord*>(
      AllocFromSystem(sizeof(TimerRecord) * static_cast<size_t>(recordCount_), kCategorySystem));
  for (const TimerRegistration* timer = TimerRegistration::GetFirst(); timer != nullptr; timer = timer->GetNext()) {
    // The list runs from newest to oldest, so records are placed by index and not in walking
    // order.
    records_[timer->GetIndex()] = TimerRecord{timer->GetName(), Stopwatch{}, 0, 0, 0, 0, 0, 0, 0};
  }
}

TimerManager::~TimerManager() { FreeToSystem(records_); }

void TimerManager::Print(LogDevice& device) {
  device.Write("\n", 1);
  for (const char* line : kHeader) device.Write(line, kHeaderLength);
  // The count starts at 1 and includes the frame being closed, so the divisions below have a
  // non-zero divisor from the first Print.
  const uint32_t frames = static_cast<uint32_t>(frameCount_);
  for (int32_t i = 0; i < recordCount_; ++i) {
    TimerRecord& r = records_[i];
    // Folded in before the line is formatted, so the averages and maxima include the frame being
    // closed.
    r.totalCalls += r.callsThisFrame;
    r.totalTime += r.timeThisFrame;
    r.largestFrameCalls = std::max(r.largestFrameCalls, r.callsThisFrame);
    r.largestFrameTime = std::max(r.largestFrameTime, r.timeThisFrame);
    char line[kLineBuffer];
    // Average time is rounded down but average calls are rounded up: 1 call over 10 frames shows
    // (10 + 1 - 1) / 10 = 1, while no calls show 0.
    std::snprintf(line, sizeof line, "%16s   %6u  %6u  %6u  %6u %6u %6u\n", r.name, r.totalTime / frames,
                  r.largestFrameTime, (frames + r.totalCalls - 1) / frames, r.largestFrameCalls,
                  r.totalCalls != 0 ? r.totalTime / r.totalCalls : 0u, r.largestCall);
    device.Write(line, std::strlen(line));
    r.callsThisFrame = 0;
    r.timeThisFrame = 0;
  }
  ++frameCount_;
}

void TimerManager::PrintToScreen() { Print(*g_system->screenLog); }

// Names and stopwatches are kept; only the figures go back to zero.
void TimerManager::Reset() {
  for (int32_t i = 0; i < recordCount_; ++i) {
    TimerRecord& r = records_[i];
    r.callsThisFrame = r.timeThisFrame = r.totalCalls = r.totalTime = 0;
    r.largestFrameCalls = r.largestFrameTime = r.largestCall = 0;
  }
  frameCount_ = 1;
}

ScopedTimer::ScopedTimer(const TimerRegistration& timer) {
  // The flag is read only on entry: a scope that began with timing on is still recorded if the
  // flag is cleared before it ends.
  if (g_system->diagnosticsFlags[kTimingFlagByte] == 0) return;
  record_ = &g_system->timers->GetRecord(timer.GetIndex());
  record_->stopwatch = Stopwatch{};
  record_->stopwatch.Start();
}

ScopedTimer::~ScopedTimer() {
  if (record_ == nullptr) return;
  record_->stopwatch.Stop();
  record_->AddCall(static_cast<uint32_t>(record_->stopwatch.Microseconds()));
}

}  // namespace bfx
