#include "net/kit/jobs/TimedSignal.h"

#include "net/kit/time/KitClock.h"

namespace Corvane {

void TimedSignal::Arm(uint32_t periodMs, Mode mode) {
  start_ = GetKitTime();
  period_ = periodMs;
  mode_ = mode;
}

void TimedSignal::Reset() {
  mode_ = kOff;
  period_ = 0;
  start_ = 0;
}

bool TimedSignal::Check() {
  const uint64_t now = GetKitTime();
  // Compared in the low 32 bits, as the signal's times have always been kept.
  const auto low = static_cast<uint32_t>(now);
  const auto due = static_cast<uint32_t>(start_ + period_);
  if (mode_ == kOff || low < due) return false;
  if (mode_ == kOneShot) Reset();
  if (mode_ == kPeriodic) start_ = now;
  return true;
}

}  // namespace Corvane
