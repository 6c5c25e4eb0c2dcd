#pragma once
// A stopwatch on the kit clock: accumulates milliseconds between Start and Stop.
//
//   Corvane::Chrono watch;
//   watch.Start();
//   ...
//   uint32_t spent = watch.Stop();

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/time/Time.h"

namespace Corvane {

class Chrono : public RootObject {
 public:
  /// What Stop answers when the watch was not running.
  static constexpr uint32_t kNotRunning = 0xFFFFFFFFu;

  /// Clears the total and runs; false (error 0xE000000E) when already running.
  bool Start();
  /// Adds the time since Start and stops; returns the total, or kNotRunning (error
  /// 0xE000000E, total kept) when stopped.
  uint32_t Stop();
  /// The total, and while running the time since Start too.
  uint32_t GetElapsed() const;
  bool IsRunning() const { return state_ == kRunning; }

 private:
  static constexpr uint32_t kRunning = 0;
  static constexpr uint32_t kStopped = 2;

  Time start_;
  uint32_t accumulated_ = 0;
  uint32_t state_ = kStopped;
};

}  // namespace Corvane
