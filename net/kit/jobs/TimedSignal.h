#pragma once
// A signal that fires when its period has passed: once (one-shot), every period
// (periodic), or from then on (latched), as long as it is polled.
//
//   Corvane::TimedSignal pulse;
//   pulse.ArmPeriodic(10000);
//   if (pulse.Check()) SendPulse();   // true once every 10 s

#include <cstdint>

#include "net/kit/memory/RootObject.h"

namespace Corvane {

class TimedSignal : public RootObject {
 public:
  enum Mode : uint32_t { kOff = 0, kLatched = 1, kOneShot = 2, kPeriodic = 3 };

  /// From now, fires after the period in the mode.
  void Arm(uint32_t periodMs, Mode mode);
  void ArmLatched(uint32_t periodMs) { Arm(periodMs, kLatched); }
  void ArmPeriodic(uint32_t periodMs) { Arm(periodMs, kPeriodic); }
  /// Off, with period and start 0.
  void Reset();
  /// True when the period has passed (then a one-shot resets and a periodic re-arms).
  bool Check();

  Mode GetMode() const { return mode_; }
  const char16_t* GetName() const { return u"TimedSignal"; }

 private:
  uint32_t period_ = 0;
  uint64_t start_ = 0;
  Mode mode_ = kOff;
};

}  // namespace Corvane
