#pragma once
// The call timers' figures, one record per registered timer: this frame's calls and time,
// running totals and the largest values, printed once a frame as a fixed-width table that
// also closes the frame. Timing runs only while byte 2 of the context's diagnostics flags
// is set; nothing in the middleware sets it.
//
//   bfx::g_system->diagnosticsFlags[bfx::kTimingFlagByte] = 1;
//   ... timed calls ...
//   bfx::g_system->timers->Print(device);

#include <cstdint>

#include "bfx/runtime/containers/OwnedArrays.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class LogDevice;
class TimerRegistration;

/// The diagnostics byte that turns the call timers on.
inline constexpr int kTimingFlagByte = 2;

/// Measures elapsed time with the monotonic clock.
struct Stopwatch {
  bool running = false;
  int64_t startCount = 0;
  int64_t accumulated = 0;

  void Start();
  void Stop();
  /// Accumulated microseconds (plus the running stretch); the timers keep the low 32 bits.
  int64_t Microseconds() const;
};

struct TimerRecord {
  const char* name;
  Stopwatch stopwatch;
  uint32_t callsThisFrame;
  uint32_t timeThisFrame;
  uint32_t totalCalls;
  uint32_t totalTime;
  uint32_t largestFrameCalls;
  uint32_t largestFrameTime;
  uint32_t largestCall;

  /// One call of `microseconds` this frame.
  void AddCall(uint32_t microseconds);
};

class TimerManager : public MemoryObject {
 public:
  /// One cleared record per timer registered now.
  TimerManager();
  ~TimerManager();
  TimerManager(const TimerManager&) = delete;
  TimerManager& operator=(const TimerManager&) = delete;

  /// Folds this frame into the totals, writes the table to `device` and starts a new frame.
  void Print(LogDevice& device);
  /// Print into the context's screen device.
  void PrintToScreen();
  /// Clears every figure; the next Print divides by one frame.
  void Reset();

  /// The auxiliary record: made empty with the manager and freed with it; nothing in the
  /// middleware fills it.
  OwnedArrays<uint32_t>& GetAuxiliary() { return auxiliary_; }

  TimerRecord& GetRecord(int32_t index) { return records_[index]; }
  int32_t GetRecordCount() const { return recordCount_; }
  int32_t GetFrameCount() const { return frameCount_; }

 private:
  TimerRecord* records_;
  int32_t recordCount_;
  int32_t frameCount_ = 1;
  OwnedArrays<uint32_t> auxiliary_;
};

/// Times the enclosing scope into its timer's record while timing is on.
class ScopedTimer {
 public:
  explicit ScopedTimer(const TimerRegistration& timer);
  ~ScopedTimer();
  ScopedTimer(const ScopedTimer&) = delete;
  ScopedTimer& operator=(const ScopedTimer&) = delete;

 private:
  TimerRecord* record_ = nullptr;
};

}  // namespace bfx
