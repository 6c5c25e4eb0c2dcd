#pragma once
// A bounded polling wait: each Check sleeps one step and says whether to keep waiting.
//
//   Corvane::SpinTest spin(10, 5000);
//   spin.SetFailMode();
//   while (!done) {
//     if (!spin.Check(__FILE__, __LINE__, "done")) return false;   // timed out
//   }
//
// In report mode (the default) a wait past its time-out logs a Fatal line at each check
// and goes on; in fail mode it records 0xE000000C and stops.

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/time/Time.h"

namespace Corvane {

class SpinTest : public RootObject {
 public:
  /// A time-out that never passes.
  static constexpr uint32_t kNoTimeout = 0xFFFFFFFFu;

  SpinTest(uint32_t sleepMs, uint32_t timeoutMs);
  void SetFailMode() { mode_ = kModeFail; }
  /// Sleeps one step; true while the caller should keep waiting.
  bool Check(const char* file, int line, const char* condition);
  /// Milliseconds left (never below 0), or kNoTimeout.
  uint32_t Remaining() const;
  bool HasTimedOut() const { return timedOut_; }

 private:
  static constexpr uint16_t kModeReport = 1;
  static constexpr uint16_t kModeFail = 2;

  uint16_t mode_ = kModeReport;
  uint32_t timeout_;
  Time start_;
  uint32_t elapsed_ = 0;
  uint32_t sleep_;
  bool timedOut_ = false;
};

}  // namespace Corvane
