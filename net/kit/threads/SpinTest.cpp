/*
 * Measures a polling wait from its construction on the kit clock. Check sleeps before it looks at
 * the time, and the mode decides whether a late wait stops or is only logged.
 */
#include "net/kit/threads/SpinTest.h"

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/log/Log.h"
#include "net/kit/time/KitClock.h"
#include "platform/threads/Thread.h"

namespace Corvane {

SpinTest::SpinTest(uint32_t sleepMs, uint32_t timeoutMs) : timeout_(timeoutMs), start_(GetKitTimeNow()), sleep_(sleepMs) {}

bool SpinTest::Check(const char* file, int line, const char* condition) {
  platform::SleepMs(sleep_);
  elapsed_ = static_cast<uint32_t>(Time::Subtract(GetKitTimeNow(), start_));
  // The limit itself still passes: with a time-out of 5000, an elapsed 5000 returns true and 5001
  // is late.
  if (timeout_ == kNoTimeout || elapsed_ <= timeout_) return true;
  timedOut_ = true;
  if (mode_ == kModeFail) {
    SignalErrorCode(kErrorTimeout);
    return false;
  }
  if (EventLog::GetInstance().Passes(kLogFatal)) {
    StringStream text;
    text.Append("Timeout occured waiting to satisfy ").Append(condition).Append(", at <").Append(file);
    text.Append(",").Append(static_cast<int32_t>(line)).Append(">");
    Trace(kLogFatal, text);
  }
  return true;
}

uint32_t SpinTest::Remaining() const {
  if (timeout_ == kNoTimeout) return kNoTimeout;
  // Signed 64-bit arithmetic lets an overdue wait go negative: 5000 - 5200 gives -200, answered as
  // 0.
  const int64_t left = int64_t{timeout_} - Time::Subtract(GetKitTimeNow(), start_);
  return left > 0 ? static_cast<uint32_t>(left) : 0;
}

}  // namespace Corvane
