/*
 * Times a run between Start and Stop on the kit clock, with state_ deciding which call is allowed.
 * A call in the wrong state records an error and leaves the total alone.
 */
#include "net/kit/time/Chrono.h"

#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/time/KitClock.h"

namespace Corvane {

bool Chrono::Start() {
  if (state_ == kRunning) {
    SignalErrorCode(kErrorInvalidOperation);
    return false;
  }
  accumulated_ = 0;
  start_ = GetKitTimeNow();
  state_ = kRunning;
  return true;
}

uint32_t Chrono::Stop() {
  if (state_ != kRunning) {
    SignalErrorCode(kErrorInvalidOperation);
    return kNotRunning;
  }
  // Start cleared the total, so the result covers the latest run only.
  accumulated_ += static_cast<uint32_t>(Time::Subtract(GetKitTimeNow(), start_));
  state_ = kStopped;
  return accumulated_;
}

uint32_t Chrono::GetElapsed() const {
  if (state_ != kRunning) return accumulated_;
  return accumulated_ + static_cast<uint32_t>(Time::Subtract(GetKitTimeNow(), start_));
}

}  // namespace Corvane
